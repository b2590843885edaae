#include "platform/Defaults.h"
#include "support/FakeHome.h"
#include "support/ProcessReadiness.h"

#include <QFile>
#include <QImage>
#include <QProcess>

// Runs the program itself in screenshot mode, without a display.
class ScreenshotModeTest : public FakeHome {
protected:
    struct Run {
        int status = -1;
        QString out;
        QString err;
    };

    Run shot(const QStringList& arguments)
    {
        QProcess program;
        program.setProcessEnvironment(environment());
        program.setWorkingDirectory(home());
        program.start(QStringLiteral(BRIMWICK_BINARY), arguments);
        EXPECT_TRUE(program.waitForFinished(60000)) << arguments.join(' ').toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
                QString::fromUtf8(program.readAllStandardError())};
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", path("run"));
        return env;
    }

    void SetUp() override
    {
        FakeHome::SetUp();
        // The runtime folder holds the single-instance socket; Qt wants it private.
        makeDir("run");
        QFile::setPermissions(path("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

TEST_F(ScreenshotModeTest, WritesTheWindowAndNamesTheTabButtonUnderTheProbe)
{
    const Run run = shot({"--shot", "clean", "c.png", "0.5"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "hit-test in top bar: TabButton\n");
    const QImage picture(path("c.png"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(1180, 780));
}

TEST_F(ScreenshotModeTest, APathInAMissingFolderEndsWithStatusOneAfterTheProbeLine)
{
    const Run run = shot({"--shot", "clean", "missing/c.png", "0"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "hit-test in top bar: TabButton\n");
    EXPECT_TRUE(run.err.contains("missing/c.png")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("missing")));
}

// The probe line keeps out of standard output when a report that scripts read there shares the
// run: the applications report or the AI tools' dump.
TEST_F(ScreenshotModeTest, TheProbeLineGoesToStandardErrorBesideAReport)
{
    const struct {
        const char* name;
        QStringList arguments;
        QByteArray aiDebug;
        bool onStandardOutput;
    } cases[] = {
        {"alone", {"--shot", "clean", "c.png", "0"}, {}, true},
        {"with another AI debug flag", {"--shot", "clean", "c.png", "0"}, "expand", true},
        {"beside the applications report", {"--shot", "clean", "c.png", "0", "--apps-report"}, {}, false},
        {"beside the AI dump", {"--shot", "clean", "c.png", "0"}, "select,dump", false},
    };
    const QString line = QStringLiteral("hit-test in top bar: TabButton\n");
    for (const auto& c : cases) {
        if (c.aiDebug.isEmpty())
            qunsetenv("BRIMWICK_AI_DEBUG");
        else
            qputenv("BRIMWICK_AI_DEBUG", c.aiDebug);
        const Run run = shot(c.arguments);
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.err.toStdString();
        EXPECT_EQ(run.out.contains(line), c.onStandardOutput) << c.name << ": " << run.out.toStdString();
        EXPECT_EQ(run.err.contains(line), !c.onStandardOutput) << c.name << ": " << run.err.toStdString();
    }
}

// The scans run and are waited for; the size follows "--size".
TEST_F(ScreenshotModeTest, ScansAndSizes)
{
    const Run run = shot({"--shot", "overview", "o.png", "0", "--scan", "--size", "1100x720"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(QImage(path("o.png")).size(), QSize(1100, 720));
}

// A window too large for the window system is refused with its reason; nothing is written and
// standard output stays empty.
TEST_F(ScreenshotModeTest, AWindowTooLargeToCaptureEndsWithStatusOneAndItsReason)
{
    const Run run = shot({"--shot", "clean", "c.png", "0", "--size", "1e9x1e9"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.contains("16384")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("c.png")));
}

// Without a delay the picture is the window as laid out, the same as a second later: the top
// bar with the cleaned total is not caught half-way through fitting its tabs.
TEST_F(ScreenshotModeTest, NoDelayShowsTheSettledLayout)
{
    Platform::Defaults::set("cleanedAllTimeBytes", 123'456'789'000.0);
    for (const char* size : {"1040x700", "1100x760"}) {
        const Run now = shot({"--shot", "clean", "now.png", "0", "--size", size});
        const Run later = shot({"--shot", "clean", "later.png", "1", "--size", size});
        ASSERT_EQ(now.status, 0) << now.err.toStdString();
        ASSERT_EQ(later.status, 0) << later.err.toStdString();
        const QImage first(path("now.png"));
        const QImage second(path("later.png"));
        ASSERT_FALSE(first.isNull());
        // From the logo on: the window controls show their symbols once the pointer of the
        // offscreen display, resting on them, is noticed, which may come after a capture at once.
        const QRect bar(78, 0, first.width() - 78, 52);
        EXPECT_EQ(first.copy(bar), second.copy(bar)) << size;
    }
}

// An instance already running does not swallow a screenshot run.
TEST_F(ScreenshotModeTest, RunsBesideARunningInstance)
{
    QProcess running;
    running.setProcessEnvironment(environment());
    running.start(QStringLiteral(BRIMWICK_BINARY), {});
    ASSERT_TRUE(running.waitForStarted());
    // Running once it holds the single-instance socket.
    ASSERT_TRUE(ProcessReadiness::waitUntil([&] { return ProcessReadiness::holds(path("run"), "brimwick-*.sock"); }));

    const Run run = shot({"--shot", "log", "l.png", "0"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(path("l.png")));

    running.terminate();
    EXPECT_TRUE(running.waitForFinished(10000));
}

// With statistics on, a screenshot run notes that the install was counted but records nothing.
TEST_F(ScreenshotModeTest, RecordsNoUsageButMarksTheInstall)
{
    Platform::Defaults::set("usageStatsEnabled", true);
    const Run run = shot({"--shot", "clean", "c.png", "0"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(Platform::Defaults::boolValue("usageStatsInstallSent"));
    EXPECT_FALSE(Platform::Defaults::object("usageStatsSequence"));
}
