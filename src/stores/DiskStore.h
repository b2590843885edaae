#pragma once

#include "engine/disk/DiskIndex.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>

#include <array>
#include <memory>
#include <optional>

class CacheWriter;

// The disk measurement shared by every screen that shows the disk: the last index (kept in a
// cache file between launches), folder listings loaded on demand, the large-file threshold and
// the large files ticked for the Trash. Lives on the main thread.
class DiskStore : public QObject {
    Q_OBJECT
public:
    // The allowed large-file thresholds, in decimal bytes; 500 MB is the default.
    static constexpr std::array<qint64, 8> thresholdSteps {100'000'000, 200'000'000,   300'000'000,   500'000'000,
                                                           750'000'000, 1'000'000'000, 2'000'000'000, 5'000'000'000};
    static constexpr qint64 defaultThreshold = 500'000'000;

    explicit DiskStore(QObject* parent = nullptr);
    ~DiskStore() override;

    // The threshold stored in the user defaults, or the default when it is not one of the steps.
    static qint64 savedThreshold();
    static QString cachePath();

    const std::optional<DiskIndex>& index() const { return index_; }
    bool measuring() const { return measuring_; }
    qint64 largeThreshold() const { return largeThreshold_; }
    // Stores the threshold and unticks files it no longer lists; runs also for an unchanged value.
    void setLargeThreshold(qint64 bytes);
    const QSet<QString>& selectedFiles() const { return selectedFiles_; }
    void toggleFile(const QString& path);
    void setSelectedFiles(const QSet<QString>& paths);
    const QHash<QString, QList<FolderNode>>& listings() const { return listings_; }
    const QSet<QString>& loadingListings() const { return loadingListings_; }

    // The index's large files at or above the threshold, largest first.
    QList<LargeFile> largeFiles() const;
    qint64 largeFilesBytes() const;
    qint64 selectedBytes() const;

    void measure();
    void forget();
    // The node's own children, else its loaded listing; nothing when not loaded yet.
    std::optional<QList<FolderNode>> children(const FolderNode& node) const;
    void loadChildren(const FolderNode& node);
    // Moves the ticked large files to the Trash; ignored while a move runs.
    void trashSelected();
    // A move of ticked files to the Trash runs.
    bool trashing() const { return trashing_; }
    // What the last move to the Trash moved, as the scan measured it.
    qint64 movedBytes() const { return movedBytes_; }

    // Waits for cache writes in flight; for tests and orderly shutdown.
    void waitForCacheWrites();

signals:
    void changed();

private:
    void save();
    QCoro::Task<> runMeasure();
    QCoro::Task<> runListing(QString path);
    QCoro::Task<> runTrash(QList<LargeFile> files);

    std::optional<DiskIndex> index_;
    bool measuring_ = false;
    bool trashing_ = false;
    qint64 movedBytes_ = 0;
    qint64 largeThreshold_;
    QSet<QString> selectedFiles_;
    QHash<QString, QList<FolderNode>> listings_;
    QSet<QString> loadingListings_;
    std::unique_ptr<CacheWriter> cache_;
};
