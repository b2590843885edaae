#include "engine/common/ActivityLog.h"

ActivityLog& ActivityLog::shared()
{
    static ActivityLog* log = new ActivityLog;
    return *log;
}

void ActivityLog::add(const QString& line)
{
    lines_.append(line);
    if (lines_.size() > capacity)
        lines_.remove(0, lines_.size() - capacity);
    emit changed();
}

void ActivityLog::clearForTesting()
{
    lines_.clear();
    emit changed();
}
