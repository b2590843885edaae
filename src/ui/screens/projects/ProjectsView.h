#pragma once

#include <QHash>
#include <QStringList>
#include <QWidget>

class AppState;
class BusyLabel;
class Page;
class Panel;
class ProjectRow;
class QStackedWidget;
class RunButton;
class ScrollColumn;

// The screen of the Projects tab: the developer projects found under the home folder with their
// size and build output, and per project: clean, push to GitHub, archive, reveal. After an
// archive it asks whether to move the local copy to the Trash; a failed push or archive is
// shown in an alert.
class ProjectsView : public QWidget {
    Q_OBJECT
public:
    explicit ProjectsView(AppState& state, QWidget* parent = nullptr);

    // The rows shown, in order.
    QList<ProjectRow*> rows() const;

private:
    void refresh();
    void updateRows();
    void fadeIn(QWidget* row);
    void presentAlerts();

    AppState& state_;
    Page* page_;
    BusyLabel* busy_;
    RunButton* scan_;
    QStackedWidget* body_;
    Panel* empty_;
    QString emptyTitle_;
    Panel* listPanel_;
    ScrollColumn* list_;
    QStringList listed_; // the paths the rows show, in order
    QHash<QString, ProjectRow*> rows_;
    bool presenting_ = false;
};
