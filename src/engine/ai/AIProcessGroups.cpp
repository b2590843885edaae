/*
 * Turns a table of processes into rows for tools and MCP servers, and works out an MCP server's
 * name from a command line. mcpServer looks for certain evidence before weaker evidence and gets
 * readable names from shortName, which steps over the components in genericNames. groups sorts the
 * owned processes into members per tool and per server root, totals them, and merges servers with
 * the same name and starting tool. The two halves are sorted apart and then joined. No results are
 * kept between calls, and the process pointers that groups gathers point into the caller's table.
 */
#include "engine/ai/AIProcesses.h"

#include "engine/ai/AICatalog.h"

#include <QMap>

#include <algorithm>

namespace {

// Tokens of a command line that the MCP rules look at, the process name counting as one.
constexpr int tokenLimit = 10;
// Distinct process names a tool row spells out.
constexpr int namesShown = 3;

// The fragments are sought in the whole token, since some contain a slash that a short name has
// lost. The "mcp" prefixes and suffixes are tested on the short name, so
// "/x/foo-mcp/dist/index.js" matches through "foo-mcp".
bool namesServerForCertain(const QString& token)
{
    static const char* const inside[]
        = {"mcp-server", "mcp_server", "server-mcp", "@modelcontextprotocol/", "server-filesystem", "/mcp/"};
    const QString lower = token.toLower();
    const QString name = AILiveSampler::shortName(token).toLower();
    return std::any_of(std::begin(inside), std::end(inside),
                       [&lower](const char* text) { return lower.contains(QLatin1String(text)); })
        || lower.startsWith(QLatin1String("mcp/")) || name.startsWith(QLatin1String("mcp-"))
        || name.startsWith(QLatin1String("mcp_")) || name.endsWith(QLatin1String("-mcp"))
        || name.endsWith(QLatin1String("_mcp"));
}

// Members before the sort by memory come in id order, so that equal footprints always list
// their names the same way.
QList<const AILiveSampler::Proc*> byMemory(QList<const AILiveSampler::Proc*> members)
{
    std::sort(members.begin(), members.end(), [](const auto* a, const auto* b) { return a->pid < b->pid; });
    std::stable_sort(members.begin(), members.end(),
                     [](const auto* a, const auto* b) { return a->memory > b->memory; });
    return members;
}

void sortRows(QList<AIProcessGroup>& rows)
{
    // std::sort keeps no order among equals, so the id settles rows of equal memory and they do
    // not swap places between samples.
    std::sort(rows.begin(), rows.end(), [](const AIProcessGroup& a, const AIProcessGroup& b) {
        return a.memory != b.memory ? a.memory > b.memory : a.id < b.id;
    });
}

} // namespace

const QSet<QString>& AILiveSampler::genericNames()
{
    static const QSet<QString> names {"index.js",  "index.mjs", "index.cjs",  "main.js", "main.py",
                                      "server.js", "server.py", "server.mjs", "cli.js",  "__main__.py",
                                      "start.js",  "run.py",    "dist",       "build",   "bin",
                                      "src",       "lib",       ".bin",       "mcp"};
    return names;
}

QString AILiveSampler::shortName(const QString& path)
{
    QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // At least one component stays, so "dist/index.js" gives "dist" and a lone "mcp" stays "mcp".
    // The comparison needs the ending still in place, because the generic names include it.
    while (parts.size() > 1 && genericNames().contains(parts.last()))
        parts.removeLast();
    QString name = parts.isEmpty() ? path : parts.last();
    if (const qsizetype at = name.lastIndexOf(QLatin1Char('@')); at > 0)
        name.truncate(at);
    for (const char* ending : {".js", ".mjs", ".cjs", ".ts", ".py"}) {
        if (name.endsWith(QLatin1String(ending)))
            name.chop(qsizetype(qstrlen(ending)));
    }
    return name;
}

std::optional<AILiveSampler::McpName> AILiveSampler::mcpServer(const QString& name, const QStringList& arguments)
{
    // The process name takes the place of the program as invoked. The limit is applied before
    // options are dropped, so options use up places too.
    QStringList tokens = QStringList {name} + arguments.mid(1);
    tokens = tokens.mid(0, tokenLimit);
    tokens.removeIf([](const QString& token) { return token.startsWith(QLatin1Char('-')); });
    // All tokens are tried for certain evidence before a bare "mcp" counts, so a server package
    // named after that word still wins.
    for (const QString& token : std::as_const(tokens)) {
        if (namesServerForCertain(token))
            return McpName {shortName(token), true};
    }
    const qsizetype bare = tokens.indexOf(QStringLiteral("mcp"));
    if (bare < 0)
        return std::nullopt;
    // Only the process name, if anything, stands before the word here, as in "codex mcp", and it
    // is not used for the title.
    if (bare < 2)
        return McpName {QStringLiteral("mcp"), false};
    // For "node /x/foo/cli.js mcp" the token before the word shortens to "foo", giving "foo mcp".
    return McpName {shortName(tokens[bare - 1]) + QLatin1String(" mcp"), false};
}

QList<AIProcessGroup> AILiveSampler::groups(const Table& table, const Owners& owners)
{
    // Keyed by catalog index and by root process id; the ordered maps make the walks below
    // independent of the hash order of the owners.
    QMap<int, QList<const Proc*>> toolMembers;
    QMap<qint32, QList<const Proc*>> serverMembers;
    for (auto owner = owners.cbegin(); owner != owners.cend(); ++owner) {
        const auto process = table.constFind(owner.key());
        if (process == table.constEnd() || !*owner)
            continue;
        if ((*owner)->kind == Owner::Kind::tool)
            toolMembers[(*owner)->value].append(&*process);
        else
            serverMembers[(*owner)->value].append(&*process);
    }

    const QList<AITool>& catalog = AICatalog::tools();
    QList<AIProcessGroup> tools;
    for (auto members = toolMembers.cbegin(); members != toolMembers.cend(); ++members) {
        if (members.key() < 0 || members.key() >= catalog.size())
            continue;
        const AITool& tool = catalog[members.key()];
        QStringList names;
        AIProcessGroup group;
        group.id = QStringLiteral("tool:") + tool.id;
        group.role = AIProcessGroup::Role::tool;
        group.toolID = tool.id;
        group.title = tool.name;
        // Largest first, so the names spelled out in the detail are those of the processes using
        // the most memory. With five distinct names it shows three "and 2 more".
        for (const Proc* process : byMemory(*members)) {
            if (!names.contains(process->name))
                names.append(process->name);
            group.count += 1;
            group.cpu += process->cpu;
            group.memory += process->memory;
        }
        group.detail = names.mid(0, namesShown).join(QStringLiteral(", "));
        if (names.size() > namesShown)
            group.detail += QStringLiteral(" and %1 more").arg(names.size() - namesShown);
        tools.append(group);
    }

    // One row per server name and starting tool: copies of a server merge.
    QMap<QString, AIProcessGroup> servers;
    for (auto members = serverMembers.cbegin(); members != serverMembers.cend(); ++members) {
        const auto root = table.constFind(members.key());
        if (root == table.constEnd())
            continue;
        const std::optional<Proc> ancestor = toolAncestor(*root, table);
        const std::optional<AITool> tool
            = ancestor && *ancestor->tool < catalog.size() ? std::optional(catalog[*ancestor->tool]) : std::nullopt;
        const QString title = root->mcp.value_or(root->name);
        // The tool's id is part of the key, so the same server started by two tools gets two rows;
        // without a tool the key ends in "|".
        const QString key = title + QLatin1Char('|') + (tool ? tool->id : QString());
        // The first copy creates the row. Later copies write the same texts again, since the key
        // fixes them, and add to its totals.
        AIProcessGroup& group = servers[key];
        group.id = QStringLiteral("mcp:") + key;
        group.role = AIProcessGroup::Role::mcp;
        group.title = title;
        group.toolID = tool ? std::optional(tool->id) : std::nullopt;
        group.detail
            = QStringLiteral("MCP server") + (tool ? QStringLiteral(" · started by ") + tool->name : QString());
        // Counts once per root process, so a server copy made of three processes still counts as
        // one.
        group.count += 1;
        for (const Proc* process : *members) {
            group.cpu += process->cpu;
            group.memory += process->memory;
        }
    }

    QList<AIProcessGroup> mcp = servers.values();
    sortRows(tools);
    sortRows(mcp);
    return tools + mcp;
}
