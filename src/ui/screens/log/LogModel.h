#pragma once

#include <QAbstractListModel>

class ActivityLog;

// The activity log as a list model, one row per line, oldest first. New lines arrive as
// inserted rows; once the log is at its cap a new line shifts every row and the row count
// stays, so a view over it does not move.
class LogModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit LogModel(ActivityLog& log, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void follow();

    ActivityLog& log_;
    int count_;
};
