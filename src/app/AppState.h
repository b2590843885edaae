#pragma once

#include "app/AppPhase.h"
#include "app/ProjectSteps.h"
#include "engine/clean/ProjectScan.h"
#include "engine/common/TrashEach.h"
#include "engine/disk/Duplicates.h"
#include "engine/projects/CloudDestination.h"
#include "models/AppTab.h"
#include "models/CleanupTask.h"
#include "platform/FileStamp.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <optional>

class AIStore;
class AppsStore;
class DiskStore;
class MonitorStore;

// The one observable object at the centre of the program: the cleanup catalog, the scan and
// clean cycle, the screen shown, the measured sizes, the selection, the all-time totals and
// the stores of the other parts. Lives on the main thread; `changed()` follows every
// assignment of a field the screens show.
class AppState : public QObject {
    Q_OBJECT
public:
    // A finished archive of a project, waiting for the user to decide about the local copy.
    struct ArchivePrompt {
        ProjectInfo project;
        QString destinationName;
        QString zipPath;
    };
    // The outcome of probing a backup destination for write access.
    struct ProbeResult {
        bool ok = true;
        QString message;
        bool operator==(const ProbeResult&) const = default;
    };

    explicit AppState(QObject* parent = nullptr);
    ~AppState() override;

    const QList<CleanupTask>& tasks() const { return tasks_; }
    AppPhase phase() const { return phase_; }
    AppTab tab() const { return tab_; }
    void setTab(AppTab tab);
    DiskStore& disk() const { return *disk_; }
    AppsStore& apps() const { return *apps_; }
    AIStore& ai() const { return *ai_; }
    MonitorStore& monitor() const { return *monitor_; }
    const QHash<QString, qint64>& sizes() const { return sizes_; }
    int scannedCount() const { return scannedCount_; }
    const QString& scanningTaskName() const { return scanningTaskName_; }
    bool hasScanned() const { return hasScanned_; }
    std::optional<QDateTime> lastScan() const { return lastScan_; }
    qint64 cleanedAllTime() const { return cleanedAllTime_; }
    qint64 cleanUps() const { return cleanUps_; }
    const QSet<QString>& selected() const { return selected_; }
    const QHash<QString, TaskRunStatus>& runStatus() const { return runStatus_; }
    qint64 freedTotal() const { return freedTotal_; }
    qint64 freeSpace() const { return freeSpace_; }
    qint64 totalSpace() const { return totalSpace_; }

    const QList<ProjectInfo>& projects() const { return projects_; }
    bool projectsScanning() const { return projectsScanning_; }
    const QSet<QString>& projectCleaning() const { return projectCleaning_; }
    const QHash<QString, QString>& projectActivity() const { return projectActivity_; }
    const std::optional<ArchivePrompt>& archivePrompt() const { return archivePrompt_; }
    const QList<CloudDestination>& cloudDestinations() const { return cloudDestinations_; }
    const std::optional<QString>& actionAlert() const { return actionAlert_; }

    const QList<DuplicateGroup>& dupGroups() const { return dupGroups_; }
    bool dupScanning() const { return dupScanning_; }
    bool dupScanned() const { return dupScanned_; }
    const QSet<QString>& selectedDups() const { return selectedDups_; }
    void toggleDup(const QString& path);
    qint64 selectedDupBytes() const;

    const std::optional<QString>& githubLogin() const { return githubLogin_; }
    bool githubUsesToken() const { return githubUsesToken_; }
    bool githubChecking() const { return githubChecking_; }
    const std::optional<QString>& githubError() const { return githubError_; }
    const QHash<QString, ProbeResult>& probeResults() const { return probeResults_; }
    bool weeklyScanEnabled() const { return weeklyScanEnabled_; }

    bool isBusy() const { return phase_ == AppPhase::scanning || phase_ == AppPhase::cleaning; }
    qint64 size(const CleanupTask& task) const;
    QList<CleanupTask> tasks(RiskTier tier) const;
    qint64 totalJunk(std::optional<RiskTier> tier = std::nullopt) const;
    qint64 selectedJunk() const;

    void selectTier(RiskTier tier);
    void toggle(const CleanupTask& task);
    void toggle(RiskTier tier);
    void dismissDone();
    void resetCleanedCounter();
    void forgetSavedScan();
    void recordFreed(qint64 bytes, bool countsAsCleanUp);
    // Re-reads the free space and publishes it only when it changed.
    void refreshFreeSpace();

    void startScan();
    void startClean(std::optional<QSet<QString>> taskIDs = std::nullopt);

    void scanDuplicates();
    void trashSelectedDups();

    // Installs (on) or removes the weekly scan's job and returns at once; the switch follows
    // `weeklyScanEnabled`, set once the work is done. Calls are carried out one after another,
    // in the order made.
    void setWeeklyScan(bool on);

    // The project actions. Each returns at once and finishes in a flow of its own; a second scan,
    // a second clean of one project, or a push or archive of a project while one of them runs
    // is ignored.
    void scanProjects();
    void cleanProject(const ProjectInfo& project);
    void pushProjectToGitHub(const ProjectInfo& project);
    void archiveProject(const ProjectInfo& project, const CloudDestination& destination);
    // Moves the project folder to the Trash, unless it is no longer the folder last measured or
    // archived.
    void trashProject(const ProjectInfo& project);
    // The screen has shown the alert or asked its question.
    void clearActionAlert();
    void clearArchivePrompt();
    void setProjectStepsForTesting(ProjectSteps steps) { projectSteps_ = std::move(steps); }

    // Backup destinations: a probe records whether the destination can be written; adding a
    // folder probes it; removing one forgets its result.
    void probeDestination(const CloudDestination& destination);
    void addCustomDestination(const QString& path);
    void removeCustomDestination(const QString& path);

    // The GitHub account backups are made with. Each returns at once; the members follow when
    // the work is done. A check refreshes `githubLogin` and `githubUsesToken`; a connect takes a
    // pasted token, which is kept only once GitHub has accepted it; a disconnect forgets the
    // stored token, drops what a check still running would report, and checks again.
    void checkGitHubConnection();
    void connectGitHub(const QString& token);
    void disconnectGitHub();

signals:
    void changed();

private:
    template <typename T> void assign(T& field, T value)
    {
        field = std::move(value);
        emit changed();
    }

    void leaveDone();
    void persistScan();
    void restoreLastScan();
    QCoro::Task<> runScan(QDateTime started);
    QCoro::Task<> runClean();
    QCoro::Task<> runDuplicateSearch();
    QCoro::Task<> runDuplicateTrash(QList<FileActions::Item> items);
    QCoro::Task<> runWeeklyScanSwitch(bool on);
    QCoro::Task<> runProjectScan();
    QCoro::Task<> runProjectClean(ProjectInfo project);
    QCoro::Task<> runProjectPush(ProjectInfo project);
    QCoro::Task<> runProjectArchive(ProjectInfo project, CloudDestination destination);
    QCoro::Task<> runProjectTrash(ProjectInfo project);
    QCoro::Task<> runProbe(CloudDestination destination);
    QCoro::Task<> runGitHubCheck(int generation);
    QCoro::Task<> runGitHubConnect(QString token, int generation);
    QCoro::Task<> runGitHubDisconnect();
    bool githubResultIsStale(int generation);

    QList<CleanupTask> tasks_;
    AppPhase phase_ = AppPhase::idle;
    AppTab tab_ = AppTab::overview;
    DiskStore* disk_;
    AppsStore* apps_;
    AIStore* ai_;
    MonitorStore* monitor_;
    QHash<QString, qint64> sizes_;
    int scannedCount_ = 0;
    QString scanningTaskName_;
    bool hasScanned_ = false;
    std::optional<QDateTime> lastScan_;
    qint64 cleanedAllTime_ = 0;
    qint64 cleanUps_ = 0;
    QSet<QString> selected_;
    QHash<QString, TaskRunStatus> runStatus_;
    qint64 freedTotal_ = 0;
    qint64 freeSpace_ = 0;
    qint64 totalSpace_ = 0;
    QTimer* freeSpaceTimer_ = nullptr;
    QList<ProjectInfo> projects_;
    bool projectsScanning_ = false;
    QSet<QString> projectCleaning_;
    QHash<QString, QString> projectActivity_;
    std::optional<ArchivePrompt> archivePrompt_;
    QList<CloudDestination> cloudDestinations_;
    std::optional<QString> actionAlert_;
    ProjectSteps projectSteps_ = ProjectSteps::engine();
    // Each project folder as it was when last measured or archived: a move to the Trash goes
    // ahead only while it is still that folder.
    QHash<QString, Platform::FileStamp> projectStamps_;
    QList<DuplicateGroup> dupGroups_;
    bool dupScanning_ = false;
    bool dupScanned_ = false;
    QSet<QString> selectedDups_;
    std::optional<QString> githubLogin_;
    bool githubUsesToken_ = false;
    bool githubChecking_ = false;
    std::optional<QString> githubError_;
    int githubGeneration_ = 0; // raised by every disconnect: older results are stale
    QHash<QString, ProbeResult> probeResults_;
    bool weeklyScanEnabled_ = false;
};
