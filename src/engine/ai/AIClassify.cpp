/*
 * Decides which processes belong to an AI tool and which are MCP servers, then assigns each
 * process an owner. `classify` marks the table in place, from the top of the process tree down,
 * reading command lines only where a name or path calls for it. `owners` needs those marks and
 * must run after it. Walks up the tree stop at a parent missing from the table or at the ancestry
 * limit.
 */
#include "engine/ai/AIProcesses.h"

#include "engine/ai/AICatalog.h"

#include <algorithm>

namespace {

// How far up the process tree the rules look.
constexpr int ancestryLimit = 32;

// Ancestors of the process found in the table, up to the limit (which also ends a loop that a
// table read while processes came and went could hold).
int depth(const AILiveSampler::Proc& process, const AILiveSampler::Table& table)
{
    int found = 0;
    for (auto parent = table.constFind(process.parent); parent != table.constEnd() && found < ancestryLimit;
         parent = table.constFind(parent->parent))
        ++found;
    return found;
}

bool isMcpWord(const QString& argument)
{
    return argument == QLatin1String("mcp") || argument == QLatin1String("mcp-server");
}

} // namespace

// Launchers run someone else's code, so their own name says nothing about the tool. The prefix
// test takes in versioned names such as `python3.12`.
bool AILiveSampler::isLauncher(const QString& name)
{
    static const QSet<QString> launchers {"node",   "npm", "npx", "bun",  "bunx", "deno", "tsx",
                                          "python", "uv",  "uvx", "pipx", "ruby", "java", "docker"};
    const QString lower = name.toLower();
    return launchers.contains(lower) || lower.startsWith(QLatin1String("python"));
}

// Some programs overwrite their arguments with one line: `{"npm exec foo", "x"}` becomes `{"npm",
// "exec", "foo", "x"}`. A first argument starting with `/` is left whole, as a path may contain
// spaces.
QStringList AILiveSampler::splitFirstArgument(QStringList arguments)
{
    if (arguments.isEmpty() || !arguments.first().contains(QLatin1Char(' '))
        || arguments.first().startsWith(QLatin1Char('/')))
        return arguments;
    QStringList split = arguments.first().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    split.append(arguments.mid(1));
    return split;
}

void AILiveSampler::classify(Table& table, const Arguments& arguments)
{
    QList<std::pair<int, qint32>> order; // depth, id
    order.reserve(table.size());
    for (const Proc& process : std::as_const(table))
        order.append({depth(process, table), process.pid});
    // Shallow processes come first, because `toolAncestor` relies on marks already set on the
    // parents. Equal depths are ordered by id.
    std::sort(order.begin(), order.end());

    for (const auto& [level, pid] : std::as_const(order)) {
        Proc& process = table[pid];
        const bool launcher = isLauncher(process.name);
        // Leaves before the command line is fetched, which would otherwise happen for every
        // process.
        if (!launcher && !process.tool && !process.name.toLower().contains(QLatin1String("mcp")))
            continue;
        const QStringList list = arguments(process);
        if (!process.tool) {
            if (const std::optional<McpName> server = mcpServer(process.name, list)) {
                // An uncertain match counts only below a running tool. If it is refused, a
                // launcher can still be recognised as a tool below.
                if (server->certain || toolAncestor(process, table))
                    process.mcp = server->name;
            }
            if (!process.mcp && launcher)
                process.tool = AICatalog::toolIndex(list);
        } else if ((list.size() > 1 && isMcpWord(list[1])) || (list.size() > 2 && isMcpWord(list[2]))) {
            // A tool started as `codex mcp` is a server. Its `tool` mark stays, so later code must
            // test `mcp` as well.
            process.mcp = process.name + QLatin1String(" mcp");
        }
    }
}

// Every process gets an entry, empty when it has no owner. A plain child of a tool, such as a
// shell, has none.
AILiveSampler::Owners AILiveSampler::owners(const Table& table)
{
    Owners result;
    result.reserve(table.size());
    for (const Proc& process : table) {
        if (process.tool && !process.mcp) {
            result.insert(process.pid, Owner::tool(*process.tool));
            continue;
        }
        std::optional<qint32> root;
        const Proc* at = &process;
        for (int visited = 1;; ++visited) {
            // The topmost server of an unbroken chain wins. For helper, server A, server B, tool,
            // going upwards, the root becomes A, then B, and the tool ends the walk.
            if (at->mcp)
                root = at->pid;
            else if (at->tool || root)
                break;
            const auto parent = table.constFind(at->parent);
            if (visited == ancestryLimit || parent == table.constEnd())
                break;
            at = &*parent;
        }
        result.insert(process.pid, root ? std::optional(Owner::mcp(*root)) : std::nullopt);
    }
    return result;
}

// Finds the nearest tool above the process, passing over tools that act as MCP servers; the
// process itself is not considered.
std::optional<AILiveSampler::Proc> AILiveSampler::toolAncestor(const Proc& process, const Table& table)
{
    auto parent = table.constFind(process.parent);
    for (int visited = 0; parent != table.constEnd() && visited < ancestryLimit; ++visited) {
        if (parent->tool && !parent->mcp)
            return *parent;
        parent = table.constFind(parent->parent);
    }
    return std::nullopt;
}
