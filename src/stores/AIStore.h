#pragma once

#include "engine/ai/AIItem.h"
#include "engine/ai/AIProcesses.h"
#include "engine/common/Outcome.h"
#include "engine/common/SerialQueue.h"
#include "models/CheckMark.h"
#include "platform/FileStamp.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

class QTimer;

// The AI tools' state: what their data takes on disk, the items ticked for the Trash and the
// moves, and while the AI screen is open, a live sample of their processes and listening
// ports every few seconds. Lives on the main thread; the disk scan and the Trash run go to the
// background pool, live samples to a thread of their own.
class AIStore : public QObject {
    Q_OBJECT
public:
    // How one path looked when the scan that listed it was read: its stamp, and the real folder
    // it lay in, every link on the way resolved.
    struct ShownPath {
        Platform::FileStamp stamp;
        QString realParent;
    };
    // Every path of the scan applied last, with its blobs; a path missing here is never moved.
    using Shown = QHash<QString, ShownPath>;
    // What the Trash run did: the bytes of the paths that moved (measured just before each
    // move) and what happened at each path, in the plan's order.
    struct TrashOutcome {
        qint64 freed = 0;
        QList<Outcome> outcomes;
    };
    // What a Trash run ended with: how many items it was given, the bytes that moved and how
    // many paths stayed.
    struct TrashResult {
        qsizetype items = 0;
        qint64 freed = 0;
        qsizetype failed = 0;
    };
    // Takes one live sample; blocks.
    using LiveSource = std::function<AILiveSample()>;

    static constexpr qint64 staleSeconds = 7'776'000; // 90 days
    static constexpr int liveIntervalMs = 3000;

    // Samples with its own AILiveSampler unless tests give another source.
    explicit AIStore(QObject* parent = nullptr, LiveSource source = nullptr);
    ~AIStore() override;

    // The home folder that is scanned and that moves stay inside: BRIMWICK_AI_HOME when set and
    // not empty (a relative one made absolute against the folder the program started in), else
    // the user's home folder. Read once.
    static QString home();
    // The flags of BRIMWICK_AI_DEBUG: "dump", "expand", "select". Read once.
    static const QSet<QString>& debug();
    // Makes the next home() and debug() read the environment again.
    static void resetForTesting();
    // Takes `scan` as the result of a disk scan that just ended; nothing is read from the disk.
    void applyForTesting(const AIDiskScan& scan);

    qint64 diskBytes() const { return diskBytes_; }
    const QStringList& diskToolNames() const { return diskToolNames_; }
    bool diskScanned() const { return diskScanned_; }
    bool diskScanning() const { return diskScanning_; }
    qint64 memoryBytes() const { return memoryBytes_; }
    const QStringList& runningNames() const { return runningNames_; }
    const QStringList& serverLabels() const { return serverLabels_; }
    const QList<AIToolUsage>& tools() const { return tools_; }
    std::optional<QDateTime> diskScannedAt() const { return diskScannedAt_; }
    const QStringList& needsAccess() const { return needsAccess_; }
    const QList<AIProcessGroup>& groups() const { return groups_; }
    const QList<AIServer>& servers() const { return servers_; }
    double cpuPercent() const { return cpuPercent_; }
    bool liveSampled() const { return liveSampled_; }
    const QSet<QString>& selection() const { return selection_; }
    bool trashing() const { return trashing_; }
    const std::optional<QString>& trashFailure() const { return trashFailure_; }
    const TrashResult& lastTrash() const { return lastTrash_; }
    // The failure alert was dismissed.
    void clearTrashFailure();

    // Every item of every tool, tool by tool.
    QList<AIItem> allItems() const;
    QList<AIItem> selectedItems() const;
    // Models made before `now` less 90 days that can be ticked; a model without a date never is.
    QList<AIItem> staleModels(const QDateTime& now = QDateTime::currentDateTimeUtc()) const;
    // The disk use of one kind; shared model blobs count once.
    qint64 bytes(AIKind kind) const;
    CheckMark mark(const AIToolUsage& usage) const;
    // The confirmation text for moving the selection to the Trash.
    QString trashWarning() const;

    void scanDisk();
    void toggle(const AIItem& item);
    // Ticks the tool's models and caches, or unticks all its items once those are all ticked.
    void toggle(const AIToolUsage& usage);
    void selectStaleModels(const QDateTime& now = QDateTime::currentDateTimeUtc());
    // Unticks everything at once: one change however many were ticked.
    void clearSelection();
    // Whether some model files stay whatever is ticked, because a manifest of their store
    // could not be read.
    bool keepsModelFiles() const;
    void trashSelected();

    // The usage's items that are not the tool's own data and can be ticked.
    static QList<AIItem> bulkItems(const AIToolUsage& usage);
    // The paths moving the items frees, those outside the places moves may touch left out.
    static QStringList plan(const QList<AIItem>& items, const QString& home);
    // Moves each path in turn through the file executor, from the real AI home (or, for a path
    // reached through a linked folder, from the real folder `shown` recorded it in); one that is
    // no longer what `shown` recorded, or that is not recorded there, stays and fails. A failure
    // never stops the run.
    [[nodiscard]] static TrashOutcome moveToTrash(const QStringList& plan, const Shown& shown);
    // The whole Trash run, in two moves: first the plain items and the chosen manifests; then,
    // of the blobs those manifests release, the ones whose manifest did move and that no
    // manifest on the disk references by then (none when one cannot be read). A path outside
    // the places moves may touch counts as a failed move, a blob that stays as passed over.
    [[nodiscard]] static TrashOutcome trash(const QList<AIItem>& items, const QString& home, const Shown& shown);
    // How the paths look now.
    static Shown record(const QStringList& paths);
    // How each item's paths and blobs look now. Items whose paths lie, through a link, outside
    // the real `home` learn those real folders.
    static Shown record(QList<AIToolUsage>& tools, const QString& home);

    // One live sample, unless one is in flight.
    void refreshLive();
    // A sample now and one every 3 s while the program can be seen, until stopLive().
    void startLive();
    void stopLive();
    // What each firing of the live timer does.
    void liveTick();
    bool hasLiveTimer() const { return timer_ != nullptr; }
    bool sampling() const { return sampling_; }
    // Whether some window of the program can be seen now; the main window sets it. Without
    // one, the program counts as visible.
    void setVisibility(std::function<bool()> visible);
    bool isRunning(const AITool& tool) const;

    QString diskReport() const;
    QString liveReport() const;

signals:
    void changed();

private:
    struct Scanned {
        AIDiskScan scan;
        Shown shown;
    };

    QCoro::Task<> runScan();
    QCoro::Task<> runTrash(QList<AIItem> items);
    QCoro::Task<> runSample();
    void apply(const Scanned& scanned);
    void apply(const AILiveSample& sample);
    void finishTrash(qsizetype items, const TrashOutcome& outcome);

    qint64 diskBytes_ = 0;
    QStringList diskToolNames_;
    bool diskScanned_ = false;
    bool diskScanning_ = false;
    qint64 memoryBytes_ = 0;
    QStringList runningNames_;
    QStringList serverLabels_;
    QList<AIToolUsage> tools_;
    std::optional<QDateTime> diskScannedAt_;
    QStringList needsAccess_;
    QList<AIProcessGroup> groups_;
    QList<AIServer> servers_;
    double cpuPercent_ = 0.0;
    bool liveSampled_ = false;
    QSet<QString> selection_;
    bool trashing_ = false;
    std::optional<QString> trashFailure_;
    TrashResult lastTrash_;
    std::unique_ptr<AILiveSampler> sampler_;
    QTimer* timer_ = nullptr;
    bool sampling_ = false;

    LiveSource source_;
    std::function<bool()> visible_;
    Shown shown_; // of the scan applied last
    bool rescanWanted_ = false; // a Trash run ended while a scan was running
    Background::SerialQueue liveQueue_ {QStringLiteral("AI live sample")};
};
