#pragma once

#include "engine/projects/CloudDestination.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QWidget>

class AppState;
struct ProjectInfo;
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
    QWidget* slotFor(const ProjectInfo& project, qint64 maxBytes);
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
    // Every row made, by path, shown or not. The list holds a slot per shown row, not the row:
    // a rescan drops the whole list at its first measured project, and a row taken out of its
    // slot waits hidden for its project to be measured again instead of being made anew; rows
    // whose projects a finished scan did not find again go then.
    QHash<QString, ProjectRow*> rows_;
    QHash<QString, QWidget*> slots_;
    QWidget* unlisted_; // the hidden parent of rows not shown
    // What the rows were last refreshed with, besides their projects.
    qint64 shownMaxBytes_ = -1;
    QHash<QString, QString> shownActivity_;
    QSet<QString> shownCleaning_;
    QList<CloudDestination> shownDestinations_;
    bool presenting_ = false;
};
