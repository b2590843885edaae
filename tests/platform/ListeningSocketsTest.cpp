#include "platform/ListeningSockets.h"
#include "support/FakeHome.h"
#include "support/FakeSystem.h"

#include <memory>
#include <optional>

namespace {

class ListeningSocketsTest : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        system = std::make_unique<FakeSystem>(path("system"));
    }
    void TearDown() override
    {
        system.reset();
        FakeHome::TearDown();
    }
    std::unique_ptr<FakeSystem> system;
};

// A row of proc/net/tcp or tcp6: local address, state and inode; the other columns as the
// kernel fills them.
QByteArray row(int slot, const QByteArray& local, const QByteArray& state, int inode)
{
    return QByteArray::number(slot).rightJustified(4) + ": " + local + " 00000000:0000 " + state
        + " 00000000:00000000 00:00000000 00000000  1000        0 " + QByteArray::number(inode)
        + " 1 0000000000000000 100 0 0 10 0\n";
}

const QByteArray tcpHeader = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
                             "timeout inode\n";

} // namespace

TEST_F(ListeningSocketsTest, WritesTheListenersOfTheKernelTablesAsLsofFields)
{
    // Addresses as this machine's kernel prints them: each 32-bit word of the network-order
    // address as a native number (these rows are for a little-endian machine).
    system->write("proc/net/tcp",
                  tcpHeader + row(0, "0100007F:0BB8", "0A", 101) // 127.0.0.1:3000
                      + row(1, "00000000:2CAA", "0A", 102) // *:11434
                      + row(2, "0501A8C0:1F41", "0A", 103) // 192.168.1.5:8001
                      + row(3, "0100007F:0BB9", "01", 104) // a connection
                      + row(4, "0100007F:1F90", "0A", 105)); // nobody visible holds it
    system->write("proc/net/tcp6",
                  tcpHeader + row(0, "00000000000000000000000001000000:1F40", "0A", 201) // [::1]:8000
                      + row(1, "00000000000000000000000000000000:1EB4", "0A", 202) // *:7860
                      + row(2, "0000000000000000FFFF00000100007F:1389", "0A", 203) // 127.0.0.1:5001
                      + row(3, "000080FE000000000000000001000000:1F42", "0A", 204) // [fe80::1]:8002
                      + row(4, "0000000000000000FFFF000000000000:1F43", "0A", 205)); // mapped any: *:8003

    FakeSystem::Process server;
    server.command = "node";
    server.descriptors = {"/dev/null", "socket:[102]", "socket:[101]", "socket:[104]", "socket:[999]"};
    system->addProcess(40, server);
    FakeSystem::Process other;
    // A name that would forge a listener of its own were it written as it is.
    other.command = "x\nn*:22\tz";
    other.descriptors
        = {"socket:[201]", "socket:[202]", "socket:[203]", "socket:[204]", "socket:[205]", "socket:[103]"};
    system->addProcess(7, other);
    FakeSystem::Process idle; // holds no listener
    idle.descriptors = {"socket:[104]"};
    system->addProcess(8, idle);

    const quint16 probe = 1;
    if (*reinterpret_cast<const unsigned char*>(&probe) != 1)
        GTEST_SKIP() << "the rows above are written for a little-endian machine";

    EXPECT_EQ(Platform::listeningTcpFields(),
              QByteArray("p7\n"
                         "cx\\nn*:22\\tz\n"
                         "n[::1]:8000\n"
                         "n*:7860\n"
                         "n127.0.0.1:5001\n"
                         "n[fe80::1]:8002\n"
                         "n*:8003\n"
                         "n192.168.1.5:8001\n"
                         "p40\n"
                         "cnode\n"
                         "n*:11434\n"
                         "n127.0.0.1:3000\n"));
}

TEST_F(ListeningSocketsTest, NoTablesAreToldApartFromNoListeners)
{
    FakeSystem::Process process;
    process.descriptors = {"socket:[104]"};
    system->addProcess(40, process);
    EXPECT_EQ(Platform::listeningTcpFields(), std::nullopt);

    // One table is enough (a kernel without IPv6 has no tcp6); rows that are no listeners give
    // an empty text, not a missing one.
    system->write("proc/net/tcp", tcpHeader + row(0, "0100007F:0BB9", "01", 104) + "garbage\n  1: x y 0A\n");
    EXPECT_EQ(Platform::listeningTcpFields(), QByteArray());
    system->remove("proc/net/tcp");
    system->write("proc/net/tcp6", tcpHeader);
    EXPECT_EQ(Platform::listeningTcpFields(), QByteArray());
}
