#pragma once

#include <QWidget>

class ActivityLog;
class LogModel;
class QListView;

// The screen of the Log tab: every line of the activity log, oldest first, following new lines
// as they arrive. Only the rows in view are drawn; lines can be selected and copied.
class LogView : public QWidget {
    Q_OBJECT
public:
    explicit LogView(ActivityLog& log, QWidget* parent = nullptr);

private:
    void showEmptyOrLines();
    void copySelection();

    LogModel* model_;
    QWidget* emptyBox_;
    QListView* list_;
};
