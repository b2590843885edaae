/*
 * Keeps the disk index in memory, mirrors it to a JSON cache file and tells listeners of new state
 * through `changed()`. Measuring, listing a folder and moving files to the Trash share one shape:
 * a plain method checks its guard and marks the work as running, then a coroutine awaits the work
 * and updates the state back on the main thread. Listings and ticks describe the current index, so
 * a new measurement or a forget drops them with the old one. Totals are worked out from the index
 * on demand, not stored.
 */
#include "stores/DiskStore.h"

#include "engine/clean/Support.h"
#include "engine/common/ActivityLog.h"
#include "engine/common/Background.h"
#include "engine/common/Format.h"
#include "engine/common/Numbers.h"
#include "engine/common/TrashEach.h"
#include "engine/disk/CacheWriter.h"
#include "engine/disk/DiskWalker.h"
#include "platform/Home.h"
#include "settings/Settings.h"
#include "stores/FlowOwner.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

// The measured folder a large file was found below: the walk to it starts there, as the
// measurement did, and never goes through a link. Its own folder when no root holds it.
QString measuredRootOf(const QString& path, const QList<FolderNode>& roots)
{
    QString chosen;
    for (const FolderNode& root : roots) {
        // The closing slash keeps a sibling from matching: root /a/b does not claim /a/bc/x. The
        // longest match wins, so with roots /a and /a/b the file /a/b/x gets /a/b.
        const QString prefix = root.path.endsWith(QLatin1Char('/')) ? root.path : root.path + QLatin1Char('/');
        if (path.startsWith(prefix) && root.path.size() > chosen.size())
            chosen = root.path;
    }
    // Without a match the parent is cut from the path: /a/b.bin gives /a. The minimum of 1 keeps
    // the slash for a file at the top, so /b.bin gives / and not an empty string.
    return chosen.isEmpty() ? path.left(qMax<qsizetype>(1, path.lastIndexOf(QLatin1Char('/')))) : chosen;
}

void log(const QString& line)
{
    ActivityLog::shared().add(line);
}

std::optional<DiskIndex> readCache(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // A file that cannot be opened, broken JSON and a top level that is no object all end the same
    // way: no index, as before a first measurement.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return DiskIndex::fromJson(document.object());
}

// Access is asked again each time, so access granted since the last walk counts.
QFuture<DiskIndex> measureLater()
{
    return Background::run([] { return DiskWalker(Engine::hasFullDiskAccess()).measure(); });
}

QFuture<QList<FolderNode>> listLater(const QString& path)
{
    // The path is captured by value because the lambda runs later, when the caller's string may be
    // gone.
    return Background::run([path] { return DiskWalker(Engine::hasFullDiskAccess()).listing(path); });
}

} // namespace

DiskStore::DiskStore(QObject* parent)
    : QObject(parent)
    , largeThreshold_(savedThreshold())
    , cache_(std::make_unique<CacheWriter>(cachePath()))
{
    QDir().mkpath(Platform::applicationSupportFolder());
    index_ = readCache(cache_->path());
}

DiskStore::~DiskStore() = default;

QString DiskStore::cachePath()
{
    return Platform::applicationSupportFolder() + QStringLiteral("/disk-index.json");
}

qint64 DiskStore::savedThreshold()
{
    // Only an exact step is accepted: a stored 400,000,000 lies between two steps and gives the
    // default.
    const auto bytes = Numbers::truncated(Settings::shared().largeFileThreshold());
    if (!bytes || std::find(thresholdSteps.begin(), thresholdSteps.end(), *bytes) == thresholdSteps.end())
        return defaultThreshold;
    return *bytes;
}

void DiskStore::setLargeThreshold(qint64 bytes)
{
    // Must be set before `largeFiles()` is called below, which filters by this field.
    largeThreshold_ = bytes;
    Settings::shared().setLargeFileThreshold(static_cast<double>(bytes));
    QSet<QString> listed;
    for (const LargeFile& file : largeFiles())
        listed.insert(file.path);
    // Going from 500 MB to 1 GB drops the tick on a 700 MB file; going back lists the file again,
    // but unticked.
    selectedFiles_.intersect(listed);
    emit changed();
}

void DiskStore::toggleFile(const QString& path)
{
    if (selectedFiles_.contains(path))
        selectedFiles_.remove(path);
    else
        selectedFiles_.insert(path);
    emit changed();
}

void DiskStore::setSelectedFiles(const QSet<QString>& paths)
{
    // Paths are taken as given. One that is not among the listed large files adds nothing to
    // `selectedBytes()` and is passed over by `trashSelected()`, since both walk the list and not
    // this set.
    selectedFiles_ = paths;
    emit changed();
}

QList<LargeFile> DiskStore::largeFiles() const
{
    QList<LargeFile> result;
    if (!index_)
        return result;
    for (const LargeFile& file : index_->largeFiles) {
        if (file.bytes >= largeThreshold_)
            result.append(file);
    }
    return result;
}

qint64 DiskStore::largeFilesBytes() const
{
    qint64 total = 0;
    for (const LargeFile& file : largeFiles())
        total += file.bytes;
    return total;
}

qint64 DiskStore::selectedBytes() const
{
    qint64 total = 0;
    for (const LargeFile& file : largeFiles()) {
        if (selectedFiles_.contains(file.path))
            total += file.bytes;
    }
    return total;
}

void DiskStore::measure()
{
    if (measuring_)
        return;
    measuring_ = true;
    emit changed();
    log(QStringLiteral("\u2014 Measuring the disk \u2014"));
    runMeasure();
}

QCoro::Task<> DiskStore::runMeasure()
{
    const FlowOwner owner(this);
    QFuture<DiskIndex> measuring = measureLater();
    DiskIndex measured = co_await measuring;
    if (owner.gone())
        co_return;
    // The total and the duration are read before `measured` is moved into the index, after which
    // its contents can no longer be relied on.
    DiskIndex::Stat total;
    for (const DiskIndex::Stat& kind : measured.kinds)
        total += kind;
    const double duration = measured.duration;
    index_ = std::move(measured);
    listings_.clear();
    selectedFiles_.clear();
    measuring_ = false;
    emit changed();
    log(QStringLiteral("[disk] ") + Format::bytes(total.bytes) + QStringLiteral(" in ") + Format::count(total.files)
        + QStringLiteral(" files, ") + QString::asprintf("%.1f", duration) + QStringLiteral(" s"));
    save();
}

void DiskStore::forget()
{
    // A running measurement would put an index back when it ends, so forgetting is ignored until
    // then.
    if (measuring_)
        return;
    index_.reset();
    listings_.clear();
    selectedFiles_.clear();
    emit changed();
    cache_->remove();
}

std::optional<QList<FolderNode>> DiskStore::children(const FolderNode& node) const
{
    // An empty list is an answer too: it means a folder known to have no entries, while no value
    // means that `loadChildren()` has yet to bring a listing.
    if (node.children)
        return node.children;
    const auto listed = listings_.constFind(node.path);
    if (listed != listings_.constEnd())
        return *listed;
    return std::nullopt;
}

void DiskStore::loadChildren(const FolderNode& node)
{
    if (!node.isDirectory || node.children)
        return;
    // A path already loaded or on its way is not listed again, so a view may call this repeatedly.
    if (listings_.contains(node.path) || loadingListings_.contains(node.path))
        return;
    loadingListings_.insert(node.path);
    emit changed();
    runListing(node.path);
}

// The path is a copy held by the coroutine: it is needed after the wait, when the caller's node
// may no longer exist.
QCoro::Task<> DiskStore::runListing(QString path)
{
    const FlowOwner owner(this);
    QFuture<QList<FolderNode>> listing = listLater(path);
    const QList<FolderNode> children = co_await listing;
    if (owner.gone())
        co_return;
    // An empty result is stored as well, so an empty folder is not listed again on the next
    // request.
    listings_.insert(path, children);
    loadingListings_.remove(path);
    emit changed();
}

void DiskStore::trashSelected()
{
    // The files ticked stay ticked while they move: a second move would only try them again.
    if (trashing_)
        return;
    QList<LargeFile> chosen;
    for (const LargeFile& file : largeFiles()) {
        if (selectedFiles_.contains(file.path))
            chosen.append(file);
    }
    if (chosen.isEmpty())
        return;
    log(QStringLiteral("\u2014 Moving %1 large files to Trash \u2014").arg(chosen.size()));
    trashing_ = true;
    emit changed();
    runTrash(chosen);
}

QCoro::Task<> DiskStore::runTrash(QList<LargeFile> files)
{
    const FlowOwner owner(this);
    QList<FileActions::Item> items;
    for (const LargeFile& file : files) {
        FileActions::Item item;
        item.path = file.path;
        // The check holds its own copy of the measured file, so it does not depend on the index,
        // which may be replaced while the move runs.
        item.check = [file](const Platform::FileStamp& now) { return isStillMeasured(file, now); };
        item.ifMissing = FileActions::IfMissing::changed;
        item.root = measuredRootOf(file.path, index_ ? index_->roots : QList<FolderNode>());
        items.append(item);
    }
    QCoro::Task<QSet<QString>> moving = trashEach(items);
    const QSet<QString> moved = co_await moving;
    if (owner.gone())
        co_return;
    // Summed from the files handed in, not from the ticks or the index, which can both change
    // during the wait. If a 600 MB and an 800 MB file were chosen and only the first moved, this
    // gives 600 MB.
    qint64 movedBytes = 0;
    for (const LargeFile& file : files) {
        if (moved.contains(file.path))
            movedBytes += file.bytes;
    }
    // Tested again after the wait, because `forget()` is not held back by a running move.
    if (index_) {
        index_->largeFiles.removeIf([&](const LargeFile& file) { return moved.contains(file.path); });
    }
    // Files that did not move keep their ticks and can be tried again.
    selectedFiles_.subtract(moved);
    movedBytes_ = movedBytes;
    trashing_ = false;
    emit changed();
    // The bytes are in the Trash, not freed: the notice only makes the free space be read again.
    Engine::reportFreed(0);
    log(QStringLiteral("\u2014 ") + Format::bytes(movedBytes)
        + QStringLiteral(" moved to Trash; empty it to get the space back \u2014"));
    save();
}

void DiskStore::save()
{
    if (!index_)
        return;
    // The writer gets a copy, so building the JSON does not touch `index_`, which the store may
    // change or reset in the meantime.
    const DiskIndex copy = *index_;
    cache_->write([copy] { return QJsonDocument(copy.toJson()).toJson(QJsonDocument::Compact); });
}

void DiskStore::waitForCacheWrites()
{
    cache_->waitForIdle();
}
