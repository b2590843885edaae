#pragma once

#include "engine/clean/ProjectScan.h"
#include "engine/projects/CloudDestination.h"
#include "stores/ProjectSteps.h"
#include "stores/Publishes.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <optional>

// The developer projects under the home folder and what is done to them: the scan that finds and
// measures them, the deletion of their build output, the GitHub backup, the archive to a backup
// destination and the move of a project folder to the Trash that may follow it. Lives on the
// main thread; `changed()` follows every assignment of a field.
class ProjectsStore : public QObject, public Publishes<ProjectsStore> {
    Q_OBJECT
public:
    // A finished archive of a project, waiting for the user to decide about the local copy.
    struct ArchivePrompt {
        ProjectInfo project;
        QString destinationName;
        QString zipPath;
    };

    explicit ProjectsStore(QObject* parent = nullptr);

    const QList<ProjectInfo>& projects() const { return projects_; }
    bool projectsScanning() const { return projectsScanning_; }
    // Whether a project scan has finished in this run; an empty list then means none was found.
    bool projectsScanned() const { return projectsScanned_; }
    const QSet<QString>& projectCleaning() const { return projectCleaning_; }
    const QHash<QString, QString>& projectActivity() const { return projectActivity_; }
    const std::optional<ArchivePrompt>& archivePrompt() const { return archivePrompt_; }
    const std::optional<QString>& actionAlert() const { return actionAlert_; }

    // Each returns at once and finishes in a flow of its own; a second scan, a second clean of
    // one project, or a push or archive of a project while one of them runs is ignored.
    void scanProjects();
    void cleanProject(const ProjectInfo& project);
    void pushProjectToGitHub(const ProjectInfo& project);
    void archiveProject(const ProjectInfo& project, const CloudDestination& destination);
    // Moves an archived project folder to the Trash, only while it is still what its last zip
    // holds ("changed since it was archived" otherwise, and for a project not archived).
    void trashProject(const ProjectInfo& project);
    // The screen has shown the alert or asked its question.
    void clearActionAlert();
    void clearArchivePrompt();
    void setProjectStepsForTesting(ProjectSteps steps) { projectSteps_ = std::move(steps); }

signals:
    void changed();

private:
    QCoro::Task<> runProjectScan();
    QCoro::Task<> runProjectClean(ProjectInfo project);
    QCoro::Task<> runProjectPush(ProjectInfo project);
    QCoro::Task<> runProjectArchive(ProjectInfo project, CloudDestination destination);
    QCoro::Task<> runProjectTrash(ProjectInfo project);

    QList<ProjectInfo> projects_;
    bool projectsScanning_ = false;
    bool projectsScanned_ = false;
    QSet<QString> projectCleaning_;
    QHash<QString, QString> projectActivity_;
    std::optional<ArchivePrompt> archivePrompt_;
    std::optional<QString> actionAlert_;
    ProjectSteps projectSteps_ = ProjectSteps::engine();
    // What the last zip of each archived project holds: a move to the Trash goes ahead only
    // while the folder still gives that fingerprint.
    QHash<QString, ArchiveFingerprint> archiveFingerprints_;
};
