/*
 * Keeps the result of the last disk scan of AI tools together with the ticks put on its items, and
 * words the warning for moving them to the Trash. scanDisk() starts a background scan, runScan()
 * waits for it, and apply() replaces the tools, totals and recorded paths, then drops ticks that
 * no longer fit. Ticks are held as item ids, so they outlast a rescan that finds the same ids. The
 * home folder and debug flags come from the environment and are cached under one mutex.
 */
#include "stores/AIStore.h"

#include "settings/Settings.h"
#include "engine/common/Background.h"
#include "engine/common/Format.h"
#include "engine/common/PathDisplay.h"
#include "engine/ai/AICatalog.h"
#include "engine/clean/Support.h"
#include "platform/Home.h"
#include "platform/StandardStreams.h"
#include "stores/FlowOwner.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QLocale>
#include <QMutex>
#include <QTimer>

#include <cstdio>

namespace {

// Guards both cached values below, since home() is also called from the background scan.
QMutex typeValuesLock;
std::optional<QString> cachedHome;
std::optional<QSet<QString>> cachedDebug;

// A home of "" would make every absolute path lie inside it, and a relative one would tie
// the scan and the moves to whatever folder is current at the time; both are mended once and
// said on standard error.
QString readHome()
{
    const QByteArray name = "BRIMWICK_AI_HOME";
    if (!qEnvironmentVariableIsSet(name.constData()))
        return Platform::homeFolder();
    const QString given = qEnvironmentVariable(name.constData());
    if (given.isEmpty()) {
        std::fprintf(stderr, "BRIMWICK_AI_HOME is empty; the home folder is used\n");
        return Platform::homeFolder();
    }
    if (QDir::isRelativePath(given)) {
        // With /work as the current folder, "ai/../data" becomes /work/data. Fixing it here keeps
        // later changes of the current folder from moving it.
        const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(given));
        std::fprintf(stderr, "BRIMWICK_AI_HOME is relative; %s is used\n", absolute.toLocal8Bit().constData());
        return absolute;
    }
    return given;
}

QSet<QString> readDebug()
{
    QSet<QString> flags;
    // Empty parts are dropped but spaces are not trimmed: "dump,,x" gives two flags, while "dump,
    // x" gives "dump" and " x".
    for (const QString& flag : qEnvironmentVariable("BRIMWICK_AI_DEBUG").split(QLatin1Char(','), Qt::SkipEmptyParts))
        flags.insert(flag);
    return flags;
}

QString isOrAre(qsizetype count)
{
    return count == 1 ? QStringLiteral("is") : QStringLiteral("are");
}

// A paragraph of one line per folder, each folder in the form shown; nothing for no folder.
QString paragraph(const QStringList& folders, const QString& before, const QString& after)
{
    if (folders.isEmpty())
        return {};
    QStringList lines;
    for (const QString& folder : folders)
        lines.append(before + Engine::displayPath(folder) + after);
    return QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
}

void appendOnce(QStringList& list, const QString& value)
{
    // A list rather than a set, so the folders keep the order in which the items first named them.
    if (!list.contains(value))
        list.append(value);
}

// The stores of the chosen models whose blobs all stay because a manifest could not be read.
QStringList keptStoresOf(const QList<AIItem>& items)
{
    QStringList stores;
    for (const AIItem& item : items) {
        if (item.ollamaDir && item.unreadableStore)
            appendOnce(stores, *item.ollamaDir);
    }
    return stores;
}

QStringList linkedFoldersOf(const QList<AIItem>& items)
{
    QStringList folders;
    for (const AIItem& item : items) {
        for (const QString& folder : item.linkedFolders)
            appendOnce(folders, folder);
    }
    return folders;
}

} // namespace

AIStore::AIStore(QObject* parent, LiveSource source)
    : QObject(parent)
    , diskScannedAt_(Settings::shared().aiDiskScannedAt())
    , sampler_(std::make_unique<AILiveSampler>())
    , source_(std::move(source))
{
    // The default source holds a bare pointer to the sampler this store owns, so it must not be
    // called once the store is gone.
    if (!source_)
        source_ = [sampler = sampler_.get()] { return sampler->sample(); };
}

// The queue waits for a sample in flight before the sampler it uses goes.
AIStore::~AIStore()
{
    liveQueue_.waitForIdle();
}

QString AIStore::home()
{
    QMutexLocker locker(&typeValuesLock);
    if (!cachedHome)
        cachedHome = readHome();
    return *cachedHome;
}

const QSet<QString>& AIStore::debug()
{
    QMutexLocker locker(&typeValuesLock);
    // The reference returned outlives the lock. It stays good because the set is filled once and
    // not changed afterwards, until resetForTesting() drops it; no caller may hold one across that
    // call.
    if (!cachedDebug)
        cachedDebug = readDebug();
    return *cachedDebug;
}

void AIStore::resetForTesting()
{
    QMutexLocker locker(&typeValuesLock);
    cachedHome.reset();
    cachedDebug.reset();
}

void AIStore::clearTrashFailure()
{
    trashFailure_.reset();
    emit changed();
}

QList<AIItem> AIStore::allItems() const
{
    QList<AIItem> items;
    for (const AIToolUsage& usage : tools_)
        items.append(usage.items);
    return items;
}

QList<AIItem> AIStore::selectedItems() const
{
    QList<AIItem> items;
    for (const AIItem& item : allItems()) {
        if (selection_.contains(item.id))
            items.append(item);
    }
    return items;
}

QList<AIItem> AIStore::staleModels(const QDateTime& now) const
{
    // A model dated exactly at the limit is not stale, and one without a date is never listed,
    // because its age is unknown.
    const QDateTime limit = now.addSecs(-staleSeconds);
    QList<AIItem> items;
    for (const AIItem& item : allItems()) {
        if (item.kind == AIKind::models && item.date && *item.date < limit && item.canBeTicked())
            items.append(item);
    }
    return items;
}

qint64 AIStore::bytes(AIKind kind) const
{
    qint64 total = 0;
    for (const AIToolUsage& usage : tools_)
        total += usage.bytes(kind);
    return total;
}

CheckMark AIStore::mark(const AIToolUsage& usage) const
{
    qsizetype ticked = 0;
    qsizetype tickable = 0;
    for (const AIItem& item : usage.items) {
        // Items that cannot be ticked are left out of both counts, or a tool holding one could
        // never show as fully on. With three items, one of them not tickable, two ticks give on,
        // one gives mixed and none gives off. A tool with nothing tickable is off.
        if (!item.canBeTicked())
            continue;
        ++tickable;
        if (selection_.contains(item.id))
            ++ticked;
    }
    if (ticked == 0)
        return CheckMark::off;
    return ticked == tickable ? CheckMark::on : CheckMark::mixed;
}

QString AIStore::trashWarning() const
{
    const QList<AIItem> selected = selectedItems();
    QStringList toolNames;
    QStringList runningTools;
    for (const AIToolUsage& usage : tools_) {
        // Only tools with a ticked item are named, and only those can add the line about quitting
        // a running tool.
        const bool holdsSelected = std::any_of(usage.items.cbegin(), usage.items.cend(),
                                               [&](const AIItem& item) { return selection_.contains(item.id); });
        if (!holdsSelected)
            continue;
        toolNames.append(usage.tool.name);
        if (isRunning(usage.tool))
            runningTools.append(usage.tool.name);
    }
    const QLocale locale;
    QString text = QStringLiteral("This moves ") + Format::bytes(AICatalog::freedBytes(selected, allItems()))
        + QStringLiteral(" from ") + locale.createSeparatedList(toolNames) + QStringLiteral(" to the Trash. ")
        + QStringLiteral("You can put it back until the Trash is emptied.");
    text += paragraph(keptStoresOf(selected), QStringLiteral("Model files another model may use stay: a manifest in "),
                      QStringLiteral(" could not be read."));
    text += paragraph(linkedFoldersOf(selected), QStringLiteral("Some of these files are in "),
                      QStringLiteral(", reached through a link."));
    // Counts items, not bytes: two app data items among five ticked ones read "2 of 5 are app
    // data".
    const auto appData = std::count_if(selected.cbegin(), selected.cend(),
                                       [](const AIItem& item) { return item.kind == AIKind::appData; });
    if (appData > 0) {
        text += QStringLiteral("\n\n") + QString::number(appData) + QStringLiteral(" of ")
            + QString::number(selected.size()) + QLatin1Char(' ') + isOrAre(appData)
            + QStringLiteral(" app data, which holds ")
            + QStringLiteral("your chat history, sessions and settings. Those do not come back by themselves.");
    }
    if (!runningTools.isEmpty()) {
        const bool one = runningTools.size() == 1;
        text += QStringLiteral("\n\n") + locale.createSeparatedList(runningTools) + QLatin1Char(' ')
            + isOrAre(runningTools.size()) + QStringLiteral(" running. ") + QStringLiteral("Quit ")
            + (one ? QStringLiteral("it") : QStringLiteral("them"))
            + QStringLiteral(" first, or the files may be written again.");
    }
    return text;
}

void AIStore::scanDisk()
{
    if (diskScanning_)
        return;
    // Set before the scan starts, so a second call returns at once until apply() clears the flag.
    diskScanning_ = true;
    emit changed();
    runScan();
}

namespace {
// Access is asked for each scan, so access granted since the last one counts. The paths are
// recorded with the scan, so a later move can tell that a path still names what was shown.
QFuture<AIStore::Shown> scanLater(AIDiskScan* into)
{
    // The worker writes the scan through this bare pointer, so the caller must keep the target
    // alive until the future finishes.
    return Background::run([into] {
        const QString home = AIStore::home();
        *into = AICatalog::scan(home, Engine::hasFullDiskAccess());
        return AIStore::record(into->tools, home);
    });
}
} // namespace

QCoro::Task<> AIStore::runScan()
{
    // Made before the wait, because the store may be destroyed while the scan runs. After the wait
    // no member may be touched until gone() has been asked.
    const FlowOwner owner(this);
    // Owned by the coroutine rather than by the store, so the worker's target stays valid even if
    // the store goes first.
    auto scan = std::make_shared<AIDiskScan>();
    QFuture<Shown> scanning = scanLater(scan.get());
    Shown shown = co_await scanning;
    if (owner.gone())
        co_return;
    apply(Scanned {std::move(*scan), std::move(shown)});
}

void AIStore::applyForTesting(const AIDiskScan& scan)
{
    // No paths are recorded for a scan applied this way.
    apply({scan, {}});
}

void AIStore::apply(const Scanned& scanned)
{
    tools_ = scanned.scan.tools;
    needsAccess_ = scanned.scan.needsAccess;
    shown_ = scanned.shown;
    diskBytes_ = 0;
    diskToolNames_.clear();
    for (const AIToolUsage& usage : tools_) {
        for (const AIItem& item : usage.items)
            diskBytes_ += item.bytes;
        // Bytes shared between a tool's items are in more than one item's size, so the surplus
        // comes off once per tool: items of 5 GB and 7 GB with 3 GB shared add 9 GB, not 12.
        diskBytes_ -= usage.sharedBytes;
        diskToolNames_.append(usage.tool.name);
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    diskScannedAt_ = now;
    Settings::shared().setAIDiskScannedAt(now);
    // Ticks are kept only for items that are still present and can still be ticked. Otherwise an
    // id left from an earlier scan would stay in the selection and take effect again if its item
    // came back.
    QSet<QString> ids;
    for (const AIItem& item : allItems()) {
        if (item.canBeTicked())
            ids.insert(item.id);
    }
    selection_.intersect(ids);
    diskScanned_ = true;
    // Must be cleared before the rescan below, since scanDisk() does nothing while it is set.
    diskScanning_ = false;
    emit changed();
    if (debug().contains(QStringLiteral("dump")))
        Platform::writeStandardOutput((diskReport() + QLatin1Char('\n')).toUtf8());
    // This scan may have read the disk before a Trash run's moves: one more shows what is left.
    if (rescanWanted_) {
        // Cleared before starting, so one request leads to one further scan and not an endless
        // chain.
        rescanWanted_ = false;
        scanDisk();
    }
}

void AIStore::toggle(const AIItem& item)
{
    // Keeps items that cannot be ticked out of the selection, whatever the caller passes.
    if (!item.canBeTicked())
        return;
    if (selection_.contains(item.id))
        selection_.remove(item.id);
    else
        selection_.insert(item.id);
    emit changed();
}

void AIStore::toggle(const AIToolUsage& usage)
{
    const QList<AIItem> bulk = bulkItems(usage);
    // True for an empty bulk list as well, so a tool whose only ticks lie outside it is cleared by
    // the next toggle.
    const bool allBulkTicked
        = std::all_of(bulk.cbegin(), bulk.cend(), [&](const AIItem& item) { return selection_.contains(item.id); });
    // Clearing takes every item of the tool, also those ticked one by one outside the bulk list;
    // ticking adds only the bulk ones. With A and B in bulk and only C ticked, the first toggle
    // adds A and B and the second clears all three.
    if (mark(usage) != CheckMark::off && allBulkTicked) {
        for (const AIItem& item : usage.items)
            selection_.remove(item.id);
    } else {
        for (const AIItem& item : bulk)
            selection_.insert(item.id);
    }
    emit changed();
}

void AIStore::clearSelection()
{
    selection_.clear();
    emit changed();
}

bool AIStore::keepsModelFiles() const
{
    // Looks at every scanned item, ticked or not, unlike the warning text, which names only the
    // stores of selected items.
    return std::any_of(tools_.cbegin(), tools_.cend(), [](const AIToolUsage& usage) {
        return std::any_of(usage.items.cbegin(), usage.items.cend(), [](const AIItem& item) { return item.unreadableStore; });
    });
}

void AIStore::selectStaleModels(const QDateTime& now)
{
    // Adds to the ticks already set instead of replacing them.
    for (const AIItem& item : staleModels(now))
        selection_.insert(item.id);
    emit changed();
}

void AIStore::setVisibility(std::function<bool()> visible)
{
    visible_ = std::move(visible);
}
