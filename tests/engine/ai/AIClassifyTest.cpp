#include "ProcessTables.h"
#include "engine/ai/AIProcesses.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ProcessTables;
using Owner = AILiveSampler::Owner;

TEST(AIClassify, LaunchersByNameOrPythonPrefixInAnyCase)
{
    for (const char* name : {"node", "NPX", "bun", "bunx", "deno", "tsx", "uv", "uvx", "pipx", "ruby", "java", "docker",
                             "npm", "python", "python3", "Python3.11", "pythonw", "python3.12-config"})
        EXPECT_TRUE(AILiveSampler::isLauncher(name)) << name;
    for (const char* name : {"nodejs", "bunx2", "xpython", "nod", "", "ollama", "sh"})
        EXPECT_FALSE(AILiveSampler::isLauncher(name)) << name;
}

TEST(AIClassify, AFirstArgumentWithBlanksIsSplitUnlessItIsAPath)
{
    const struct {
        QStringList arguments;
        QStringList expected;
    } cases[] = {
        {{"npm exec  @modelcontextprotocol/server-memory x", "--flag"},
         {"npm", "exec", "@modelcontextprotocol/server-memory", "x", "--flag"}},
        {{"/Applications/Some App.app/Contents/MacOS/Some App", "mcp"},
         {"/Applications/Some App.app/Contents/MacOS/Some App", "mcp"}},
        {{"node", "a b"}, {"node", "a b"}}, // only the first argument
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AILiveSampler::splitFirstArgument(c.arguments), c.expected);
}

TEST(AIClassify, MarksToolsAndServersFromCommandLines)
{
    Table processes = table({
        proc(10, 1, "/usr/bin/node"), // runs Claude Code
        proc(11, 1, "/usr/local/bin/claude"), // tool process asked to serve MCP
        proc(12, 1, "/usr/local/bin/claude"), // "mcp" only as its fourth argument
        proc(13, 1, "/opt/bin/Github-MCP"), // neither launcher nor tool, "MCP" in its name
        proc(14, 1, "/opt/bin/proxy"), // neither: never examined
        proc(15, 1, "/usr/bin/python3"), // uncertain server, no tool above it
        proc(16, 1, "/usr/bin/node"), // launcher with nothing to find
        proc(17, 1, "/usr/local/bin/ollama"), // "mcp-server" as its third argument
    });
    classify(processes,
             {
                 {10, {"node", "/usr/lib/node_modules/@anthropic-ai/claude-code/cli.js"}},
                 {11, {"claude", "mcp", "serve"}},
                 {12, {"claude", "--verbose", "x", "mcp"}},
                 {13, {"/opt/bin/Github-MCP", "--stdio"}},
                 {14, {"proxy", "@modelcontextprotocol/server-everything"}},
                 {15, {"python3", "weather.py", "mcp"}},
                 {16, {"node", "server.js"}},
                 {17, {"ollama", "--x", "mcp-server"}},
             });
    const int claudeCode = toolIndex("claude-code");
    EXPECT_EQ(processes[10].tool, claudeCode);
    EXPECT_FALSE(processes[10].mcp);
    EXPECT_EQ(processes[11].mcp, "claude mcp");
    EXPECT_FALSE(processes[12].mcp);
    EXPECT_EQ(processes[13].mcp, "Github-MCP");
    EXPECT_FALSE(processes[14].mcp);
    EXPECT_FALSE(processes[15].mcp) << "an uncertain name needs a tool above it";
    EXPECT_FALSE(processes[15].tool);
    EXPECT_FALSE(processes[16].tool);
    EXPECT_FALSE(processes[16].mcp);
    EXPECT_EQ(processes[17].mcp, "ollama mcp");
}

TEST(AIClassify, AnNpxChainUnderAToolIsOneServerRootedAtNpx)
{
    // As the Part has it (an "npx" executable), and as Linux shows it: npx is node, with its
    // arguments rewritten into one title.
    const struct {
        const char* npxPath;
        QStringList npxArguments;
    } shapes[] = {
        {"/usr/local/bin/npx", {"npx", "-y", "@modelcontextprotocol/server-filesystem", "/tmp"}},
        {"/usr/bin/node", AILiveSampler::splitFirstArgument({"npm exec @modelcontextprotocol/server-filesystem /tmp"})},
    };
    for (const auto& shape : shapes) {
        Table processes = table({
            proc(1, 0, "/sbin/init"), proc(100, 1, "/usr/local/bin/claude", 5000),
            proc(200, 100, QString::fromUtf8(shape.npxPath), 700, 1.5), proc(300, 200, "/usr/bin/node", 900, 2.5),
            proc(400, 300, "/bin/sh", 100, 0.5), // a helper the server started
            proc(500, 1, "/bin/bash", 10), // counted for nobody
        });
        classify(processes,
                 {{100, {"claude"}},
                  {200, shape.npxArguments},
                  {300, {"node", "/home/al/.npm/_npx/1a/node_modules/.bin/mcp-server-filesystem", "/tmp"}}});
        EXPECT_EQ(processes[200].mcp, "server-filesystem") << shape.npxPath;
        EXPECT_EQ(processes[300].mcp, "mcp-server-filesystem");

        const AILiveSampler::Owners owners = AILiveSampler::owners(processes);
        EXPECT_EQ(owners.value(100), Owner::tool(toolIndex("claude-code")));
        for (const qint32 pid : {200, 300, 400})
            EXPECT_EQ(owners.value(pid), Owner::mcp(200)) << pid;
        EXPECT_EQ(owners.value(1), std::nullopt);
        EXPECT_EQ(owners.value(500), std::nullopt);
        EXPECT_EQ(owners.size(), processes.size());

        const QList<AIProcessGroup> rows = AILiveSampler::groups(processes, owners);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[1].id, "mcp:server-filesystem|claude-code");
        EXPECT_EQ(rows[1].detail, "MCP server · started by Claude Code");
        EXPECT_EQ(rows[1].count, 1);
        EXPECT_EQ(rows[1].memory, 1700);
        EXPECT_DOUBLE_EQ(rows[1].cpu, 4.5);
    }
}

TEST(AIClassify, OwnersWalkAtMostThirtyTwoProcessesUp)
{
    // A server at the top of a chain of 40 plain processes: the 31st below it still reaches
    // it, the 32nd does not.
    QList<Proc> list {proc(1, 0, "/usr/bin/server")};
    list[0].mcp = "deep";
    for (qint32 pid = 2; pid <= 40; ++pid)
        list.append(proc(pid, pid - 1, "/bin/sh"));
    const AILiveSampler::Owners owners = AILiveSampler::owners(table(list));
    EXPECT_EQ(owners.value(32), Owner::mcp(1));
    EXPECT_EQ(owners.value(33), std::nullopt);

    // A loop in a table read while processes came and went ends too.
    Table loop = table({proc(7, 8, "/bin/sh"), proc(8, 7, "/bin/sh")});
    EXPECT_EQ(AILiveSampler::owners(loop).value(7), std::nullopt);
    classify(loop, {});
    EXPECT_FALSE(AILiveSampler::toolAncestor(loop[7], loop));
}

TEST(AIClassify, ARunOfServersIsRootedAtItsTopmostProcess)
{
    Table processes = table({proc(1, 0, "/usr/local/bin/claude"), proc(2, 1, "/usr/bin/sh"), proc(3, 2, "/usr/bin/a"),
                             proc(4, 3, "/usr/bin/b"), proc(5, 4, "/usr/bin/c")});
    processes[3].mcp = "a";
    processes[4].mcp = "b";
    const AILiveSampler::Owners owners = AILiveSampler::owners(processes);
    EXPECT_EQ(owners.value(5), Owner::mcp(3));
    EXPECT_EQ(owners.value(4), Owner::mcp(3));
    EXPECT_EQ(owners.value(2), std::nullopt) << "plain processes above a server are not its own";
}

TEST(AIClassify, ParentsComeFirstWhateverTheIds)
{
    // The server's evidence is uncertain; its tool ancestor is a launcher whose command line
    // names the tool. Ids in every order, the child's id below its parent's included (ids
    // wrap), must give the same marks and the same rows.
    const QStringList shell {"bash"};
    const QStringList claude {"node", "/usr/lib/node_modules/@anthropic-ai/claude-code/cli.js"};
    const QStringList weather {"node", "/srv/weather/index.js", "mcp"};
    std::array<qint32, 3> ids {100, 200, 300};
    std::optional<QList<AIProcessGroup>> first;
    do {
        const auto [top, launcher, server] = ids;
        // Inserted in each order too, so the table's own order varies.
        QList<Proc> list {proc(top, 1, "/bin/bash"), proc(launcher, top, "/usr/bin/node", 4000),
                          proc(server, launcher, "/usr/bin/node", 300)};
        std::rotate(list.begin(), list.begin() + (top / 100) % 3, list.end());
        Table processes = table(list);
        classify(processes, {{top, shell}, {launcher, claude}, {server, weather}});
        EXPECT_EQ(processes[launcher].tool, toolIndex("claude-code"));
        EXPECT_EQ(processes[server].mcp, "weather mcp") << top << " " << launcher << " " << server;
        const QList<AIProcessGroup> rows = AILiveSampler::groups(processes, AILiveSampler::owners(processes));
        if (!first)
            first = rows;
        EXPECT_EQ(rows, *first);
    } while (std::next_permutation(ids.begin(), ids.end()));
    ASSERT_TRUE(first);
    ASSERT_EQ(first->size(), 2);
    EXPECT_EQ(first->at(1).id, "mcp:weather mcp|claude-code");
}
