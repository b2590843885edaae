#include "engine/ai/AICatalog.h"
#include "engine/ai/AIPaths.h"
#include "engine/ai/AIScanParts.h"

#include "engine/WalkPool.h"

#include <QMutex>

#include <algorithm>
#include <atomic>
#include <thread>

namespace AICatalog {

namespace {

// A tool is listed from this many bytes up, once shared bytes are counted once.
constexpr qint64 toolFloor = 1'000'000;

std::optional<AIToolUsage> usage(const AITool& tool, const ScanContext& context)
{
    AIToolUsage result{tool, {}, 0};
    for (const AISource& source : tool.sources) {
        SourceItems found = scanSource(source, tool, context);
        result.items += found.items;
        result.sharedBytes += found.sharedBytes;
    }
    if (result.items.isEmpty())
        return std::nullopt;
    std::stable_sort(result.items.begin(), result.items.end(),
                     [](const AIItem& a, const AIItem& b) { return a.bytes > b.bytes; });
    return result;
}

// Where a source keeps its data, globs left as they are.
QStringList locations(const AISource& source)
{
    return std::visit(
        [](const auto& shape) -> QStringList {
            using Shape = std::decay_t<decltype(shape)>;
            if constexpr (std::is_same_v<Shape, AISource::Paths>)
                return shape.paths;
            else
                return {shape.dir};
        },
        source.shape);
}

QStringList toolsNeedingAccess(const QString& home)
{
    QStringList names;
    for (const AITool& tool : tools()) {
        if (!appPath(tool))
            continue;
        const bool guarded = std::any_of(tool.sources.begin(), tool.sources.end(), [&](const AISource& source) {
            const QStringList where = locations(source);
            return std::any_of(where.begin(), where.end(),
                               [&](const QString& path) { return isProtected(expand(path, home), home); });
        });
        if (guarded)
            names.append(tool.name);
    }
    return names;
}

} // namespace

AIDiskScan scan(const QString& home, bool fullDiskAccess)
{
    const ScanContext context{home, fullDiskAccess, claimedPaths(home, fullDiskAccess)};
    const QList<AITool>& catalog = tools();

    // The tools are scanned side by side on threads of this scan's own, each result in its
    // tool's slot, so the list keeps catalog order whichever tool finishes first. Most of the
    // time goes to waiting for `du`, so there are more threads than cores.
    QList<std::optional<AIToolUsage>> perTool(catalog.size());
    QMutex perToolLock;
    std::atomic<qsizetype> next{0};
    const int threads = static_cast<int>(
        std::min<qsizetype>(catalog.size(), 2 * std::max(2u, std::thread::hardware_concurrency())));
    WalkPool pool(threads);
    pool.runOnAll([&](int) {
        for (qsizetype i = next++; i < catalog.size(); i = next++) {
            std::optional<AIToolUsage> result = usage(catalog.at(i), context);
            QMutexLocker locker(&perToolLock);
            perTool[i] = std::move(result);
        }
    });

    AIDiskScan result;
    for (std::optional<AIToolUsage>& slot : perTool) {
        if (slot && slot->bytes() >= toolFloor)
            result.tools.append(std::move(*slot));
    }
    std::stable_sort(result.tools.begin(), result.tools.end(),
                     [](const AIToolUsage& a, const AIToolUsage& b) { return a.bytes() > b.bytes(); });
    if (!fullDiskAccess)
        result.needsAccess = toolsNeedingAccess(home);
    return result;
}

} // namespace AICatalog
