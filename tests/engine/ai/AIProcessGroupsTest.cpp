#include "ProcessTables.h"
#include "engine/ai/AIProcesses.h"

#include <gtest/gtest.h>

using namespace ProcessTables;
using McpName = AILiveSampler::McpName;

// Failure messages show a name and its certainty.
void PrintTo(const McpName& name, std::ostream* out)
{
    *out << name.name.toStdString() << (name.certain ? " (certain)" : " (uncertain)");
}

TEST(AIProcessGroups, ShortNamesOfScriptsPackagesAndExecutables)
{
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/home/al/node_modules/weather-server/dist/index.js", "weather-server"},
        {"/home/al/projects/notes/mcp/server.py", "notes"},
        {"server.py", "server"},
        {"/server.py", "server"},
        {"@playwright/mcp@0.0.41", "mcp"},
        {"/x/@scope", "@scope"}, // its only "@" is its first character
        {"/x/tool@1.2@beta", "tool@1.2"},
        {"/x/app.ts.js", "app"}, // ".js" off, then ".ts"
        {"/x/app.js.ts", "app.js"}, // ".ts" comes after ".js" in the order tried
        {"/x/bin/.bin/dist", "x"},
        {"dist", "dist"}, // the last part stays
        {"/", "/"}, // no parts: the whole input
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AILiveSampler::shortName(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
    EXPECT_EQ(AILiveSampler::genericNames().size(), 19);
    EXPECT_TRUE(AILiveSampler::genericNames().contains("__main__.py"));
    EXPECT_FALSE(AILiveSampler::genericNames().contains("Index.js"));
}

TEST(AIProcessGroups, McpServerNamesAndTheirCertainty)
{
    const struct {
        const char* name;
        QStringList arguments; // the first is the program as invoked, never a token
        std::optional<McpName> expected;
    } cases[] = {
        {"node", {"node", "/x/mcp-server-git/index.js"}, McpName {"mcp-server-git", true}},
        {"python3", {"python3", "/x/tools/notes_mcp.py"}, McpName {"notes_mcp", true}},
        {"npx", {"npx", "-y", "@modelcontextprotocol/server-memory"}, McpName {"server-memory", true}},
        {"uvx", {"uvx", "mcp/fetch"}, McpName {"fetch", true}},
        {"node", {"node", "/srv/MCP/main.js"}, McpName {"MCP", true}}, // "/mcp/" in any case
        {"node", {"node", "/srv/MCP/run.js"}, McpName {"run", true}},
        {"MCP-Proxy", {"MCP-Proxy"}, McpName {"MCP-Proxy", true}}, // the name is a token
        {"docker", {"docker", "run", "-i", "ghcr.io/x/github-mcp"}, McpName {"github-mcp", true}},
        // A marker in the 11th token or later, or in a token that begins with "-", is not seen.
        {"node", {"node", "1", "2", "3", "4", "5", "6", "7", "8", "9", "mcp-server-x"}, std::nullopt},
        {"node", {"node", "1", "2", "3", "4", "5", "6", "7", "8", "mcp-server-x"}, McpName {"mcp-server-x", true}},
        {"node", {"node", "--mcp-server=x"}, std::nullopt},
        // A bare "mcp": right after the name, or one token later (dashes not counting).
        {"node", {"node", "mcp"}, McpName {"mcp", false}},
        {"uv", {"uv", "--quiet", "mcp"}, McpName {"mcp", false}},
        {"python3", {"python3", "/srv/weather/main.py", "mcp"}, McpName {"weather mcp", false}},
        {"python3", {"python3", "/srv/weather/main.py", "-v", "mcp"}, McpName {"weather mcp", false}},
        {"mcp", {"mcp"}, McpName {"mcp", false}},
        {"node", {"node", "server.js", "MCP"}, std::nullopt},
        {"node", {"node"}, std::nullopt},
        {"-", {"-", "-x"}, std::nullopt}, // no token left
    };
    for (const auto& c : cases)
        EXPECT_EQ(AILiveSampler::mcpServer(QString::fromUtf8(c.name), c.arguments), c.expected)
            << c.arguments.join(' ').toStdString();
}

TEST(AIProcessGroups, ToolRowsNameTheirProcessesByMemory)
{
    Table processes = table({
        proc(10, 1, "/Applications/Cursor.app/Contents/MacOS/Cursor", 500, 1),
        proc(11, 10, "/Applications/Cursor.app/Contents/Frameworks/Renderer", 900, 2),
        proc(12, 10, "/Applications/Cursor.app/Contents/Frameworks/GPU", 300, 3),
        proc(13, 10, "/Applications/Cursor.app/Contents/Frameworks/Renderer", 100, 4),
        proc(14, 10, "/Applications/Cursor.app/Contents/Frameworks/Plugin", 200, 5),
        proc(15, 10, "/Applications/Cursor.app/Contents/Frameworks/Utility", 50, 6),
        proc(20, 1, "/usr/local/bin/ollama", 70, 0.5),
        proc(21, 20, "/usr/local/bin/ollama", 30, 0.25),
        proc(30, 1, "/home/al/.lmstudio/bin/lms", 10),
        proc(31, 30, "/home/al/.lmstudio/bin/a", 10),
        proc(32, 30, "/home/al/.lmstudio/bin/b", 10),
    });
    const QList<AIProcessGroup> rows = AILiveSampler::groups(processes, AILiveSampler::owners(processes));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0],
              (AIProcessGroup {"tool:cursor", AIProcessGroup::Role::tool, "cursor", "Cursor",
                               "Renderer, Cursor, GPU and 2 more", 6, 21, 2050}));
    EXPECT_EQ(rows[1],
              (AIProcessGroup {"tool:ollama", AIProcessGroup::Role::tool, "ollama", "Ollama", "ollama", 2, 0.75, 100}));
    // Three names, nothing after them; equal footprints keep the order of ids.
    EXPECT_EQ(rows[2].detail, "lms, a, b");
}

TEST(AIProcessGroups, ServerCopiesMergePerStartingTool)
{
    Table processes = table({
        proc(1, 0, "/sbin/init"), proc(10, 1, "/usr/local/bin/claude", 100), proc(11, 10, "/usr/bin/node", 40, 1),
        proc(12, 10, "/usr/bin/node", 60, 2), proc(20, 1, "/usr/local/bin/gemini", 100),
        proc(21, 20, "/usr/bin/node", 10, 4), proc(30, 1, "/usr/bin/node", 5000, 8), // no tool started it
        proc(31, 30, "/usr/bin/node", 7), // a helper of that server
    });
    for (const qint32 pid : {11, 12, 21, 30})
        processes[pid].mcp = "memory";
    const QList<AIProcessGroup> rows = AILiveSampler::groups(processes, AILiveSampler::owners(processes));
    ASSERT_EQ(rows.size(), 5);
    // Tool rows first, though a server uses more memory; equal memory by id.
    EXPECT_EQ(rows[0].id, "tool:claude-code");
    EXPECT_EQ(rows[1].id, "tool:gemini");
    EXPECT_EQ(
        rows[2],
        (AIProcessGroup {"mcp:memory|", AIProcessGroup::Role::mcp, std::nullopt, "memory", "MCP server", 1, 8, 5007}));
    EXPECT_EQ(rows[3],
              (AIProcessGroup {"mcp:memory|claude-code", AIProcessGroup::Role::mcp, "claude-code", "memory",
                               "MCP server · started by Claude Code", 2, 3, 100}));
    EXPECT_EQ(rows[4],
              (AIProcessGroup {"mcp:memory|gemini", AIProcessGroup::Role::mcp, "gemini", "memory",
                               "MCP server · started by Gemini CLI", 1, 4, 10}));
}

TEST(AIProcessGroups, OwnersOutsideTheTableAndEmptyTables)
{
    Table processes = table({proc(10, 1, "/usr/local/bin/ollama", 5)});
    AILiveSampler::Owners owners = AILiveSampler::owners(processes);
    owners.insert(99, AILiveSampler::Owner::tool(0)); // a process that is not in the table
    owners.insert(98, AILiveSampler::Owner::mcp(97)); // a server root that is not either
    const QList<AIProcessGroup> rows = AILiveSampler::groups(processes, owners);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].count, 1);
    EXPECT_TRUE(AILiveSampler::groups({}, {}).isEmpty());
}
