/*
 * Serves the log's lines as rows without copying them: text is read from the log on request, while
 * count_ holds the number of rows last announced to views. On each change of the log, follow
 * compares the two counts and announces inserted rows, changed rows or a reset.
 */
#include "ui/screens/log/LogModel.h"

#include "engine/common/ActivityLog.h"
#include "ui/screens/log/LogDisplay.h"

LogModel::LogModel(ActivityLog& log, QObject* parent)
    : QAbstractListModel(parent)
    , log_(log)
    , count_(int(log.lines().size()))
{
    connect(&log, &ActivityLog::changed, this, &LogModel::follow);
}

int LogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count_;
}

QVariant LogModel::data(const QModelIndex& index, int role) const
{
    const QStringList& lines = log_.lines();
    // The log can already be shorter than count_ before follow has run, so the row is checked
    // against the lines themselves.
    if (!index.isValid() || index.row() >= lines.size())
        return {};
    const QString& line = lines.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return line;
    case Qt::ForegroundRole:
        return LogDisplay::colorOf(line);
    default:
        return {};
    }
}

void LogModel::follow()
{
    const int count = int(log_.lines().size());
    if (count > count_) {
        // Going from 3 lines to 5 announces rows 3 to 4; count_ must change between the begin and
        // end calls.
        beginInsertRows({}, count_, count - 1);
        count_ = count;
        endInsertRows();
    } else if (count == count_) {
        // An equal count can still mean that each line moved up by one, so all rows are reported
        // as changed.
        if (count > 0)
            emit dataChanged(index(0), index(count - 1));
    } else {
        beginResetModel();
        count_ = count;
        endResetModel();
    }
}
