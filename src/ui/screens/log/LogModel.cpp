#include "ui/screens/log/LogModel.h"

#include "engine/ActivityLog.h"
#include "ui/Theme.h"

LogModel::LogModel(ActivityLog& log, QObject* parent)
    : QAbstractListModel(parent)
    , m_log(log)
    , m_count(int(log.lines().size()))
{
    connect(&log, &ActivityLog::changed, this, &LogModel::follow);
}

QColor LogModel::colorOf(const QString& line)
{
    return line.startsWith(QChar(0x2014)) ? Theme::accent : Theme::textSecondary;
}

int LogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant LogModel::data(const QModelIndex& index, int role) const
{
    const QStringList& lines = m_log.lines();
    if (!index.isValid() || index.row() >= lines.size())
        return {};
    const QString& line = lines.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return line;
    case Qt::ForegroundRole:
        return colorOf(line);
    default:
        return {};
    }
}

void LogModel::follow()
{
    const int count = int(m_log.lines().size());
    if (count > m_count) {
        beginInsertRows({}, m_count, count - 1);
        m_count = count;
        endInsertRows();
    } else if (count == m_count) {
        if (count > 0)
            emit dataChanged(index(0), index(count - 1));
    } else {
        beginResetModel();
        m_count = count;
        endResetModel();
    }
}
