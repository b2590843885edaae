#pragma once

#include "app/AppPhase.h"
#include "models/AppTab.h"
#include "models/CleanupTask.h"
#include "stores/AccountStore.h"
#include "stores/DestinationsStore.h"
#include "stores/DuplicatesStore.h"
#include "stores/ProjectsStore.h"
#include "stores/Publishes.h"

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
// clean cycle, the screen shown, the measured sizes, the selection, the all-time totals, the
// free space, the weekly scan's switch and the stores of the other parts. Lives on the main
// thread; `changed()` follows every assignment of a field the screens show. What a store holds
// changes with that store's `changed()`, never with this one's.
class AppState : public QObject, public Publishes<AppState> {
    Q_OBJECT
public:
    using ArchivePrompt = ProjectsStore::ArchivePrompt;
    using ProbeResult = DestinationsStore::ProbeResult;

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
    ProjectsStore& projectsStore() const { return *projects_; }
    DuplicatesStore& duplicates() const { return *duplicates_; }
    AccountStore& account() const { return *account_; }
    DestinationsStore& destinations() const { return *destinations_; }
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
    // What files take on the volume, as `df` counts it; with the free space it is less than the
    // total by the blocks the system keeps back.
    qint64 usedSpace() const { return usedSpace_; }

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

    // Installs (on) or removes the weekly scan's job and returns at once; the switch follows
    // `weeklyScanEnabled`, set once the work is done. Calls are carried out one after another,
    // in the order made.
    void setWeeklyScan(bool on);

    // The projects, duplicates, GitHub account and backup destinations under the names the rest
    // of the program knows on the state; each is its store's member, and changes with its store.
    const QList<ProjectInfo>& projects() const { return projects_->projects(); }
    bool projectsScanning() const { return projects_->projectsScanning(); }
    const QSet<QString>& projectCleaning() const { return projects_->projectCleaning(); }
    const QHash<QString, QString>& projectActivity() const { return projects_->projectActivity(); }
    const std::optional<ArchivePrompt>& archivePrompt() const { return projects_->archivePrompt(); }
    const std::optional<QString>& actionAlert() const { return projects_->actionAlert(); }
    void scanProjects() { projects_->scanProjects(); }
    void cleanProject(const ProjectInfo& project) { projects_->cleanProject(project); }
    void pushProjectToGitHub(const ProjectInfo& project) { projects_->pushProjectToGitHub(project); }
    void archiveProject(const ProjectInfo& project, const CloudDestination& destination)
    {
        projects_->archiveProject(project, destination);
    }
    void trashProject(const ProjectInfo& project) { projects_->trashProject(project); }

    const QList<DuplicateGroup>& dupGroups() const { return duplicates_->dupGroups(); }
    bool dupScanning() const { return duplicates_->dupScanning(); }
    bool dupScanned() const { return duplicates_->dupScanned(); }
    const QSet<QString>& selectedDups() const { return duplicates_->selectedDups(); }
    qint64 selectedDupBytes() const { return duplicates_->selectedDupBytes(); }
    void scanDuplicates() { duplicates_->scanDuplicates(); }
    void trashSelectedDups() { duplicates_->trashSelectedDups(); }

    const std::optional<QString>& githubLogin() const { return account_->githubLogin(); }
    bool githubUsesToken() const { return account_->githubUsesToken(); }
    bool githubChecking() const { return account_->githubChecking(); }
    const std::optional<QString>& githubError() const { return account_->githubError(); }
    void checkGitHubConnection() { account_->checkGitHubConnection(); }
    void connectGitHub(const QString& token) { account_->connectGitHub(token); }
    void disconnectGitHub() { account_->disconnectGitHub(); }

    const QList<CloudDestination>& cloudDestinations() const { return destinations_->cloudDestinations(); }
    const QHash<QString, ProbeResult>& probeResults() const { return destinations_->probeResults(); }
    void probeDestination(const CloudDestination& destination) { destinations_->probeDestination(destination); }
    void addCustomDestination(const QString& path) { destinations_->addCustomDestination(path); }
    void removeCustomDestination(const QString& path) { destinations_->removeCustomDestination(path); }

signals:
    void changed();

private:
    void leaveDone();
    void persistScan();
    void restoreLastScan();
    QCoro::Task<> runScan(QDateTime started);
    QCoro::Task<> runClean();
    QCoro::Task<> runWeeklyScanSwitch(bool on);

    QList<CleanupTask> tasks_;
    AppPhase phase_ = AppPhase::idle;
    AppTab tab_ = AppTab::overview;
    DiskStore* disk_;
    AppsStore* apps_;
    AIStore* ai_;
    MonitorStore* monitor_;
    ProjectsStore* projects_;
    DuplicatesStore* duplicates_;
    AccountStore* account_;
    DestinationsStore* destinations_;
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
    qint64 usedSpace_ = 0;
    QTimer* freeSpaceTimer_ = nullptr;
    bool weeklyScanEnabled_ = false;
};
