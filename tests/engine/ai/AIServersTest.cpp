/*
 * Checks how listening sockets become rows of AIServer, one for each process and port. The text
 * between the two steps has the form of lsof's field output: listeningFields produces it, from the
 * kernel's tables or from lsof, and servers parses it together with a process table and the
 * owners. The first tests feed text straight to the parser; the later ones lay out a fake system
 * root with a fake lsof, or open a real socket, and start from listeningFields.
 */
#include "ProcessTables.h"
#include "engine/ai/AIProcesses.h"
#include "support/FakeHome.h"
#include "support/FakeSystem.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace ProcessTables;
using Bind = AIServer::Bind;
using Owner = AILiveSampler::Owner;

namespace {

AIServer server(int port, qint32 pid, const QString& process, const QString& label, Bind bind)
{
    // The fifth value says whether the row counts as AI, and it follows from the label: a row
    // without one is an ordinary server.
    return {port, pid, process, label, !label.isEmpty(), bind};
}

} // namespace

TEST(AIServers, ReadsLsofFieldsIntoOneRowPerProcessAndPort)
{
    // Process 20 is a child of claude, so without an owner of its own it could be taken for a part
    // of Claude Code.
    const Table processes = table({
        proc(100, 1, "/usr/bin/node"),
        proc(200, 1, "/usr/bin/python3.11"),
        proc(10, 1, "/usr/local/bin/claude"),
        proc(20, 10, "/usr/bin/node"),
    });
    AILiveSampler::Owners owners = AILiveSampler::owners(processes);
    // Set by hand, so the row for port 4001 must take its label from this owner and not from the
    // parent.
    owners[20] = Owner::mcp(20);
    // A line starting with p opens a process, c gives its command and n one address; c and n lines
    // belong to the last p line above them.
    const QByteArray fields = "p100\n"
                              "cnode\n"
                              "n127.0.0.1:3000\n"
                              "n*:3000\n" // the same port on every interface: one row, all
                              "n127.0.0.1:3001\n"
                              "n127.0.0.2:3001\n" // the same bind again: the first line kept
                              "f12\n" // other tags are ignored
                              "p200\n"
                              "cpython3.11\n"
                              "n[::1]:8000\n"
                              "n[fe80::1%en0]:8001\n"
                              "nlocalhost:8002\n"
                              "n192.168.1.5:8003\n"
                              "n[::ffff:10.0.0.1]:8004\n"
                              "n*:11434\n" // Ollama's port, whatever process holds it
                              "n*:7860\n"
                              "n*:abc\n"
                              "n*:\n"
                              "n*:70000\n"
                              "nnoport\n"
                              "\n"
                              "p12x\n" // a malformed id: its addresses are skipped
                              "cbroken\n"
                              "n*:9999\n"
                              "p400\n" // not in the table: lsof's name, the port's label
                              "cother-user\n"
                              "n127.0.0.1:8080\n"
                              "n[::]:9000\n"
                              "p10\n"
                              "cclaude\n"
                              "n127.0.0.1:4000\n"
                              "p20\n"
                              "cnode\n"
                              "n127.0.0.1:4001\n"
                              "p500\n"
                              "cfirst\n"
                              "n127.0.0.1:6000\n"
                              "p500\n"
                              "csecond\n"
                              "n127.0.0.9:6000\n";
    // Labelled rows come first, then the others, each group by port. An owner's label or a known
    // default port is enough for the first group. Ports that are missing, not a number or above
    // 65535 give no row. Of the addresses, loopback ones are local, a star is all, and the rest
    // are network. Process 500 appears twice with port 6000, and its first name stays.
    const QList<AIServer> expected {
        server(4000, 10, "claude", "Claude Code", Bind::local),
        server(4001, 20, "node", "MCP server", Bind::local),
        server(7860, 200, "python3.11", "Gradio default port", Bind::all),
        server(8080, 400, "other-user", "llama.cpp default port", Bind::local),
        server(11434, 200, "python3.11", "Ollama default port", Bind::all),
        server(3000, 100, "node", "", Bind::all),
        server(3001, 100, "node", "", Bind::local),
        server(6000, 500, "first", "", Bind::local),
        server(8000, 200, "python3.11", "", Bind::local),
        server(8001, 200, "python3.11", "", Bind::network),
        server(8002, 200, "python3.11", "", Bind::local),
        server(8003, 200, "python3.11", "", Bind::network),
        server(8004, 200, "python3.11", "", Bind::network),
        server(9000, 400, "other-user", "", Bind::network),
    };
    const QList<AIServer> servers = AILiveSampler::servers(fields, processes, owners);
    // Has to stop the test on a difference, as the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(servers.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(servers[i], expected[i]) << i << " " << servers[i].id().toStdString();
    EXPECT_EQ(servers[0].id(), "10:4000");
    EXPECT_TRUE(AILiveSampler::servers("", processes, owners).isEmpty());
    // No line of such a message starts with a tag the parser knows, so an error text gives an
    // empty list, not a broken row.
    EXPECT_TRUE(AILiveSampler::servers("lsof: command not found\n", processes, owners).isEmpty());
}

TEST(AIServers, EqualPortsSortByProcessAndAWiderBindWinsWhateverItsLine)
{
    // Process 3 goes from network to local and process 9 from all to local. Each keeps its wider
    // bind, although the narrower line comes last and, for 9, in a second block.
    const QList<AIServer> servers = AILiveSampler::servers("p9\ncb\nn*:5000\np3\nca\nn10.0.0.1:5000\nn127.0.0.1:5000\n"
                                                           "p9\ncb\nn127.0.0.1:5000\n",
                                                           {}, {});
    ASSERT_EQ(servers.size(), 2);
    EXPECT_EQ(servers[0], server(5000, 3, "a", "", Bind::network));
    EXPECT_EQ(servers[1], server(5000, 9, "b", "", Bind::all));
}

namespace {

class AIServersSystem : public FakeHome {};

} // namespace

TEST_F(AIServersSystem, TheKernelTablesComeFirstAndLsofOnlyWithoutThem)
{
    FakeSystem system(path("system"));
    const quint16 probe = 1;
    if (*reinterpret_cast<const unsigned char*>(&probe) != 1)
        GTEST_SKIP() << "the rows below are written for a little-endian machine";
    const QByteArray header = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
                              "timeout inode\n";
    // Fills the columns between the state and the inode, so the number written right after it is
    // the socket's inode.
    const QByteArray rest = " 00000000:00000000 00:00000000 00000000  1000        0 ";
    // Ports are hexadecimal: 0BB8 is 3000 and 2CAA is 11434. State 0A means listening.
    system.write("proc/net/tcp",
                 header + "   0: 0100007F:0BB8 00000000:0000 0A" + rest + "11 1 0 100 0 0 10 0\n"
                     + "   1: 00000000:2CAA 00000000:0000 0A" + rest + "12 1 0 100 0 0 10 0\n");
    system.write("proc/net/tcp6",
                 header
                     + "   0: 00000000000000000000000001000000:1F40 "
                       "00000000000000000000000000000000:0000 0A"
                     + rest + "13 1 0 100 0 0 10 0\n");
    FakeSystem::Process node;
    node.command = "node";
    node.executable = "/usr/bin/node";
    // The inode links the two halves: sockets 11 and 13 in the tables belong to the process that
    // has them among its descriptors.
    node.descriptors = {"socket:[11]", "socket:[13]"};
    system.addProcess(300, node);
    FakeSystem::Process ollama;
    ollama.command = "ollama";
    ollama.executable = "/usr/local/bin/ollama";
    ollama.descriptors = {"socket:[12]"};
    system.addProcess(50, ollama);
    // Process 50 was added last but comes first: the text is in order of process ids, and the IPv4
    // row of process 300 stands before its IPv6 row.
    const QByteArray fromTables = "p50\ncollama\nn*:11434\np300\ncnode\nn127.0.0.1:3000\nn[::1]:8000\n";
    // Answers with a process and a port that the tables do not have, so each result shows which
    // source was read.
    addTool("lsof", "printf 'p7\\ncother\\nn*:9\\n'");
    const QByteArray fromLsof = "p7\ncother\nn*:9\n";

    const Table processes = table({proc(50, 1, "/usr/local/bin/ollama"), proc(300, 1, "/usr/bin/node")});
    const AILiveSampler::Owners owners = AILiveSampler::owners(processes);
    EXPECT_EQ(AILiveSampler::listeningFields(), fromTables) << "lsof is not asked while the tables open";
    EXPECT_EQ(AILiveSampler::servers(fromTables, processes, owners).size(), 3);

    system.remove("proc/net/tcp");
    EXPECT_EQ(AILiveSampler::listeningFields(), "p300\ncnode\nn[::1]:8000\n") << "one table is enough";
    system.remove("proc/net/tcp6");
    // With both tables gone the output of lsof is passed on as it is.
    EXPECT_EQ(AILiveSampler::listeningFields(), fromLsof);
    addTool("lsof", "exit 127");
    // A failing lsof ends in empty text, which the parser turns into no servers.
    EXPECT_EQ(AILiveSampler::listeningFields(), QByteArray());
}

TEST_F(AIServersSystem, AServerOfThisProcessIsListedThroughTheKernelTablesAndThroughLsof)
{
    if (!QFile::exists(QStringLiteral("/proc/net/tcp")))
        GTEST_SKIP() << "no /proc here";
    QTcpServer listener;
    // Port 0 lets the system pick a free one, so the number is read back afterwards.
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
    const int port = listener.serverPort();
    const qint32 self = qint32(getpid());
    const QString name = QCoreApplication::applicationFilePath().section('/', -1);
    const Table processes = table({proc(self, qint32(getppid()), QCoreApplication::applicationFilePath())});

    // Goes the whole way from the sockets to the rows and looks for this process and port only,
    // since other servers may be running on the machine.
    const auto listed = [&] {
        for (const AIServer& server : AILiveSampler::servers(AILiveSampler::listeningFields(), processes, {})) {
            if (server.pid == self && server.port == port)
                return std::optional(server);
        }
        return std::optional<AIServer>();
    };
    // The assertion leaves only this lambda when nothing was found, which is enough to keep the
    // lines below from reading an empty optional.
    const auto check = [&](const std::optional<AIServer>& found) {
        ASSERT_TRUE(found);
        EXPECT_EQ(found->bind, Bind::local);
        EXPECT_EQ(found->process, name);
        EXPECT_FALSE(found->isAI);
    };
    check(listed());

    if (QStandardPaths::findExecutable(QStringLiteral("lsof")).isEmpty())
        GTEST_SKIP() << "lsof is not installed: only the kernel tables were looked at";
    // A system root without the tables leaves lsof, which reads the real system, to find it.
    FakeSystem withoutTables(path("system"));
    check(listed());
}
