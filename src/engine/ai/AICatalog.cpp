/*
 * Keeps the one shared list of tools, finds a tool in it by id, and supplies the sources that
 * Electron applications have in common. The list is built on the first call of tools, so lookups
 * need no setup beforehand.
 */
#include "engine/ai/AICatalog.h"

#include "engine/ai/AICatalogTools.h"

namespace AICatalog {

const QList<AITool>& tools()
{
    // A function-local static is initialised once, even when several threads arrive first
    // at the same moment; afterwards it is only read.
    static const QList<AITool> catalog = buildTools();
    return catalog;
}

std::optional<AITool> tool(const std::optional<QString>& id)
{
    if (!id)
        return std::nullopt;
    for (const AITool& row : tools()) {
        // The row is handed out as a copy, so a caller that changes its tool leaves the shared
        // catalog as it is.
        if (row.id == *id)
            return row;
    }
    return std::nullopt;
}

QStringList electronCaches(const QString& dir)
{
    static const char* const names[] = {"Cache",
                                        "Code Cache",
                                        "GPUCache",
                                        "CachedData",
                                        "CachedExtensionVSIXs",
                                        "DawnWebGPUCache",
                                        "DawnGraphiteCache",
                                        "GraphiteDawnCache",
                                        "component_crx_cache",
                                        "Crashpad",
                                        "logs"};
    QStringList result;
    for (const char* name : names)
        result.append(dir + QLatin1Char('/') + QLatin1String(name));
    return result;
}

QList<AISource> electronApp(const QString& dir, const QStringList& caches, const QString& data)
{
    // The extra caches are appended as they stand, not joined to `dir`, so they must be full
    // paths. One extra path makes 11 + 1 = 12 in the first source.
    return {{AIKind::cache, QStringLiteral("App cache"), AISource::Paths {electronCaches(dir) + caches}},
            {AIKind::appData, data, AISource::Rest {dir}}};
}

} // namespace AICatalog
