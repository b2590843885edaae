#include "engine/common/ActivityLog.h"

#include "engine/common/PathDisplay.h"
#include "settings/Settings.h"

ActivityLog& ActivityLog::shared()
{
    static ActivityLog* log = [] {
        auto* created = new ActivityLog;
        // Settings sit below the engine and cannot write here; their failure to save reaches the
        // log through their signal, in order even from another thread.
        QObject::connect(&Settings::shared(), &Settings::notSaved, created, [created](const QString& file) {
            created->add(QStringLiteral("[fail] settings not saved — cannot write ") + Engine::displayPath(file));
        });
        return created;
    }();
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
