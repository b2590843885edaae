#include "engine/ai/AICatalog.h"
#include "engine/ai/AIFileFacts.h"
#include "engine/ai/AIPaths.h"
#include "engine/ai/AIScanParts.h"
#include "engine/ai/SizeEach.h"

#include "engine/clean/Engine.h"

#include <algorithm>
#include <future>
#include <utility>

namespace AICatalog {

namespace {

// An entry of an `each` source smaller than this is not worth listing as a model.
constexpr qint64 entryFloor = 1'000'000;

AIItem itemOf(const AITool& tool, const AISource& source, const QString& name, const QStringList& paths, qint64 bytes,
              int files)
{
    AIItem item;
    item.id = tool.id + QLatin1Char(':') + paths.first();
    item.toolID = tool.id;
    item.name = name;
    item.kind = source.kind;
    item.bytes = bytes;
    item.files = files;
    item.paths = paths;
    return item;
}

// The paths' size from `du`, with their files counted on a thread of its own meanwhile: both
// walk the same tree, and one after the other they doubled the time of a large folder.
std::pair<qint64, int> sizeAndFileCount(const QStringList& paths)
{
    std::future<int> files = std::async(std::launch::async, [&paths] { return fileCount(paths); });
    const qint64 bytes = Engine::size(paths);
    return {bytes, files.get()};
}

std::optional<QDateTime> earliestCreated(const QStringList& paths)
{
    std::optional<QDateTime> earliest;
    for (const QString& path : paths) {
        const auto date = created(path);
        if (date && (!earliest || *date < *earliest))
            earliest = date;
    }
    return earliest;
}

SourceItems scanPaths(const AISource& source, const AISource::Paths& shape, const AITool& tool,
                      const ScanContext& context)
{
    QStringList resolved;
    for (const QString& path : shape.paths) {
        if (!context.fullDiskAccess && isProtected(expand(path, context.home), context.home))
            continue;
        resolved += resolve(path, context.home);
    }
    if (resolved.isEmpty())
        return {};
    const auto [bytes, files] = sizeAndFileCount(resolved);
    if (bytes <= 0)
        return {};
    AIItem item = itemOf(tool, source, source.name, resolved, bytes, files);
    if (source.kind == AIKind::models)
        item.date = earliestCreated(resolved);
    return {{item}, 0};
}

// The name of a model folder: its path below the source's folder, or for a prefixed cache
// entry ("models--org--model") what follows the prefix with "--" read as "/", marked with the
// kind of entry unless it is a model ("org/set (dataset)").
QString entryName(const QString& relative, const QString& prefix)
{
    if (prefix.isEmpty())
        return relative;
    QString name = relative.mid(prefix.size()).replace(QStringLiteral("--"), QStringLiteral("/"));
    if (prefix != QLatin1String("models--"))
        name += QStringLiteral(" (") + prefix.chopped(3) + QLatin1Char(')');
    return name;
}

bool matches(const QString& entry, const AISource::Each& shape)
{
    const QString last = entry.mid(entry.lastIndexOf(QLatin1Char('/')) + 1);
    return last.startsWith(shape.prefix) && last.endsWith(shape.suffix);
}

SourceItems scanEach(const AISource& source, const AISource::Each& shape, const AITool& tool,
                     const ScanContext& context)
{
    const QString dir = expand(shape.dir, context.home);
    if (!context.fullDiskAccess && isProtected(dir, context.home))
        return {};
    QStringList picked;
    for (const QString& entry : entries(dir, shape.depth)) {
        if (matches(entry, shape))
            picked.append(entry);
    }
    const QList<qint64> sizes = Engine::sizeEach(picked);
    SourceItems result;
    for (qsizetype i = 0; i < picked.size(); ++i) {
        const QString& entry = picked.at(i);
        if (sizes.at(i) < entryFloor)
            continue;
        AIItem item = itemOf(tool, source, entryName(entry.mid(dir.size() + 1), shape.prefix), {entry}, sizes.at(i),
                             fileCount({entry}));
        item.date = created(entry);
        result.items.append(item);
    }
    return result;
}

SourceItems scanRest(const AISource& source, const AISource::Rest& shape, const AITool& tool,
                     const ScanContext& context)
{
    const QString dir = expand(shape.dir, context.home);
    if (!context.fullDiskAccess && isProtected(dir, context.home))
        return {};
    const QStringList rest = unclaimed(dir, context.claimed);
    if (rest.isEmpty())
        return {};
    const auto [bytes, files] = sizeAndFileCount(rest);
    if (bytes <= 0)
        return {};
    return {{itemOf(tool, source, source.name, rest, bytes, files)}, 0};
}

} // namespace

QSet<QString> claimedPaths(const QString& home, bool fullDiskAccess)
{
    QSet<QString> claimed;
    for (const AITool& tool : tools()) {
        for (const AISource& source : tool.sources) {
            if (const auto* list = std::get_if<AISource::Paths>(&source.shape)) {
                for (const QString& path : list->paths) {
                    if (!fullDiskAccess && isProtected(expand(path, home), home))
                        continue;
                    for (const QString& found : resolve(path, home))
                        claimed.insert(found);
                }
            } else if (const auto* each = std::get_if<AISource::Each>(&source.shape)) {
                const QString dir = expand(each->dir, home);
                claimed.insert(dir);
                // The entries it picks are claimed one by one too: a `rest` of the same folder
                // (GPT4All keeps its chats beside its models) must not count the models again.
                if (fullDiskAccess || !isProtected(dir, home)) {
                    for (const QString& entry : entries(dir, each->depth)) {
                        if (matches(entry, *each))
                            claimed.insert(entry);
                    }
                }
            } else if (const auto* store = std::get_if<AISource::Ollama>(&source.shape)) {
                claimed.insert(expand(store->dir, home));
            }
        }
    }
    return claimed;
}

SourceItems scanSource(const AISource& source, const AITool& tool, const ScanContext& context)
{
    return std::visit(
        [&](const auto& shape) -> SourceItems {
            using Shape = std::decay_t<decltype(shape)>;
            if constexpr (std::is_same_v<Shape, AISource::Paths>)
                return scanPaths(source, shape, tool, context);
            else if constexpr (std::is_same_v<Shape, AISource::Each>)
                return scanEach(source, shape, tool, context);
            else if constexpr (std::is_same_v<Shape, AISource::Rest>)
                return scanRest(source, shape, tool, context);
            else
                return scanOllama(expand(shape.dir, context.home), tool);
        },
        source.shape);
}

} // namespace AICatalog
