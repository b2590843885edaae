#pragma once

#include "engine/clean/ProjectScan.h"
#include "engine/projects/CloudDestination.h"

#include <QWidget>

class ActionMenu;
class DestinationsStore;
class ElidedText;
class LinkButton;
class Meter;
class ProjectsStore;
class QStackedWidget;
class Spinner;

// One project on the Projects screen: name, folder and size, a meter against the largest
// project, its build output, and what can be done with it (or what is being done).
class ProjectRow : public QWidget {
    Q_OBJECT
public:
    ProjectRow(ProjectsStore& projects, DestinationsStore& destinations, const ProjectInfo& project, qint64 maxBytes,
               QWidget* parent = nullptr);

    const ProjectInfo& project() const { return project_; }
    // Shows the project as measured now and the store's actions on it. Texts are set again only
    // when the measurement changed: every row is refreshed on each change of the store, and a
    // scan changes it once per project it measures.
    void refresh(const ProjectInfo& project, qint64 maxBytes);

    // What the right end shows: the actions, a spinner alone (clean), or the activity text.
    enum class Right { actions, cleaning, activity };
    Right right() const;
    QString activityText() const;
    bool hasCleanButton() const;
    ActionMenu* menu() const { return menu_; }
    LinkButton* cleanButton() const { return clean_; }

private:
    void showMeasurement(const ProjectInfo& project);
    void rebuildMenu();

    ProjectsStore& projects_;
    DestinationsStore& destinations_;
    ProjectInfo project_;
    ElidedText* name_;
    ElidedText* folder_;
    ElidedText* size_;
    Meter* meter_;
    ElidedText* buildOutput_;
    ElidedText* breakdown_;
    QStackedWidget* right_;
    QWidget* actions_;
    LinkButton* clean_;
    ActionMenu* menu_;
    Spinner* cleaning_;
    QWidget* activity_;
    ElidedText* activityText_;
    QList<CloudDestination> menuDestinations_;
};
