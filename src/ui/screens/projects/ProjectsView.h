#pragma once

#include "engine/projects/CloudDestination.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QWidget>

class AppState;
class DestinationsStore;
class ProjectsStore;
struct ProjectInfo;
class BusyLabel;
class Page;
class Panel;
class ProjectRow;
class QStackedWidget;
class RunButton;
class LazyList;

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
    // Asks the alert and the archive's follow-up the store holds, one at a time; the store keeps
    // each until it is answered.
    void presentLater();
    QCoro::Task<> presentAlerts();

    AppState& state_;
    ProjectsStore& projects_;
    DestinationsStore& destinations_;
    Page* page_;
    BusyLabel* busy_;
    RunButton* scan_;
    QStackedWidget* body_;
    Panel* empty_;
    QString emptyTitle_;
    Panel* listPanel_;
    LazyList* list_;
    int rowHeight_ = 0; // every row's, measured on the first one made
    bool fadeNewRows_ = false; // while the list is given a new publish
    // What the rows were last refreshed with, besides their projects.
    qint64 shownMaxBytes_ = -1;
    QHash<QString, QString> shownActivity_;
    QSet<QString> shownCleaning_;
    QList<CloudDestination> shownDestinations_;
    bool presenting_ = false;
};
