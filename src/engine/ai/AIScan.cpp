#include "engine/ai/AICatalog.h"
#include "engine/ai/AIPaths.h"
#include "engine/ai/AIScanParts.h"
#include "engine/common/Background.h"

#include <QMutex>
#include <QThread>

#include <algorithm>
#include <vector>

namespace AICatalog {

namespace {

// A tool is listed from this many bytes up, once shared bytes are counted once.
constexpr qint64 toolFloor = 1'000'000;

// One thread per core: the threads mostly wait for `du`, but more of them only start more
// processes at once, and process starts then queue behind each other (measured by the
// ai_scan benchmark).
int scanThreads()
{
    return std::max(2, QThread::idealThreadCount());
}

// The tool's usage from what its sources found, in source order; nothing without items.
std::optional<AIToolUsage> usage(const AITool& tool, std::vector<SourceItems>::const_iterator found)
{
    AIToolUsage result {tool, {}, 0};
    for (qsizetype i = 0; i < tool.sources.size(); ++i, ++found) {
        result.items += found->items;
        result.sharedBytes += found->sharedBytes;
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
    const ScanContext context {home, fullDiskAccess, claimedPaths(home, fullDiskAccess)};
    const QList<AITool>& catalog = tools();

    // Every source of every tool is scanned side by side, so a tool with several large
    // sources does not measure them one after another. Each result goes to its own slot, and
    // the tools are put together in catalog order whichever source finishes first.
    struct Job {
        qsizetype tool;
        qsizetype source;
    };
    std::vector<Job> jobs;
    for (qsizetype t = 0; t < catalog.size(); ++t) {
        for (qsizetype s = 0; s < catalog.at(t).sources.size(); ++s)
            jobs.push_back({t, s});
    }
    std::vector<SourceItems> found(jobs.size());
    QMutex foundLock;
    Background::parallelFor(static_cast<qsizetype>(jobs.size()), scanThreads(), [&](qsizetype k) {
        const AITool& tool = catalog.at(jobs[k].tool);
        SourceItems items = scanSource(tool.sources.at(jobs[k].source), tool, context);
        QMutexLocker locker(&foundLock);
        found[k] = std::move(items);
    });

    AIDiskScan result;
    auto next = found.cbegin();
    for (const AITool& tool : catalog) {
        const std::optional<AIToolUsage> toolUsage = usage(tool, next);
        next += tool.sources.size();
        if (toolUsage && toolUsage->bytes() >= toolFloor)
            result.tools.append(*toolUsage);
    }
    std::stable_sort(result.tools.begin(), result.tools.end(),
                     [](const AIToolUsage& a, const AIToolUsage& b) { return a.bytes() > b.bytes(); });
    if (!fullDiskAccess)
        result.needsAccess = toolsNeedingAccess(home);
    return result;
}

} // namespace AICatalog
