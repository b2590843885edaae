#include "engine/common/Format.h"
#include "engine/clean/Engine.h"
#include "support/FakeHome.h"
#include "support/PrivateBus.h"
#include "support/ProcessReadiness.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

// Runs the program itself with "--scan-notify" on a private session bus whose notification
// service records what it is shown.
class ScanNotifyTest : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        ASSERT_TRUE(bus.isRunning());
        ASSERT_TRUE(notifications.isRegistered());
        // The runtime folder holds the single-instance socket; Qt wants it private.
        makeDir("run");
        QFile::setPermissions(path("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", path("run"));
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
        return env;
    }

    // The exit status of a headless run.
    int scanNotify()
    {
        QProcess program;
        program.setProcessEnvironment(environment());
        program.setWorkingDirectory(home());
        program.start(QStringLiteral(BRIMWICK_BINARY), {"--scan-notify"});
        EXPECT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
        return program.exitCode();
    }

    PrivateBus bus;
    FakeNotifications notifications {bus.address(), FakeNotifications::Mode::answer};
};

// Junk only in the riskier tiers still counts.
TEST_F(ScanNotifyTest, CountsJunkOfEveryTier)
{
    makeFile("Library/Caches/Google/Chrome/Default/Cache/data_1", 300'000);
    makeFile("Library/Application Support/SomeApp/GPUCache/data_0", 200'000);
    // What the scan counts: the folders' contents, as `du` measures them.
    const qint64 junk = Engine::size(
        {path("Library/Caches/Google/Chrome/Default"), path("Library/Application Support/SomeApp/GPUCache/data_0")});
    ASSERT_GT(junk, 0);

    EXPECT_EQ(scanNotify(), 0);
    ASSERT_EQ(notifications.calls().size(), 1);
    const FakeNotifications::Call call = notifications.calls()[0];
    EXPECT_EQ(call.app, "Brimwick");
    EXPECT_EQ(call.title, "Brimwick weekly scan");
    const QString expected = "^" + QRegularExpression::escape(Format::bytes(junk) + " of junk piled up \u00b7 ")
        + ".+ free\\. Time to clean!$";
    EXPECT_TRUE(QRegularExpression(expected).match(call.body).hasMatch()) << call.body.toStdString();
}

TEST_F(ScanNotifyTest, AnEmptyHomeIsAllClean)
{
    EXPECT_EQ(scanNotify(), 0);
    ASSERT_EQ(notifications.calls().size(), 1);
    const QString body = notifications.calls()[0].body;
    EXPECT_TRUE(QRegularExpression("^All clean \u2014 .+ free\\.$").match(body).hasMatch()) << body.toStdString();
}

// The headless run never hands over to a running window: it scans and notifies by itself.
TEST_F(ScanNotifyTest, RunsBesideARunningInstance)
{
    QProcess running;
    running.setProcessEnvironment(environment());
    running.start(QStringLiteral(BRIMWICK_BINARY), {});
    ASSERT_TRUE(running.waitForStarted());
    // Running once it holds the single-instance socket.
    ASSERT_TRUE(ProcessReadiness::waitUntil([&] { return ProcessReadiness::holds(path("run"), "brimwick-*.sock"); }));

    EXPECT_EQ(scanNotify(), 0);
    EXPECT_EQ(notifications.calls().size(), 1);

    running.terminate();
    EXPECT_TRUE(running.waitForFinished(10000));
}
