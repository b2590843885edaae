#include "engine/services/ScheduledScan.h"
#include "platform/AtomicFile.h"
#include "platform/Executable.h"
#include "support/FakeHome.h"

#include <QFile>

// The weekly job's files and the scheduler's tool. A fake `systemctl` records each call on a
// line of its own and fails `enable` while a marker file exists.
class ScheduledScanTest : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        addTool("systemctl",
                QStringLiteral(R"(echo "$*" >> '%1/systemctl.log'
if [ "$2" = enable ] && [ -e '%1/enable-fails' ]; then
    printf '\nFailed to connect to bus: No medium found\n\n'
    exit 1
fi)")
                    .arg(toolsDir()));
        Platform::setExecutablePathForTesting(QStringLiteral("/opt/brimwick/bin/brimwick"));
    }

    QStringList systemctlCalls()
    {
        QFile log(toolsDir() + "/systemctl.log");
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QString unitPath(const QString& suffix) const
    {
        return path(".config/systemd/user/com.vantrell.brimwick.weeklyscan." + suffix);
    }

    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString agent() const { return path("Library/LaunchAgents/com.vantrell.brimwick.weeklyscan.plist"); }
};

TEST_F(ScheduledScanTest, TheAgentFileIsTheEighteenLinesWithThePathEscaped)
{
    const QByteArray expected
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
          "<plist version=\"1.0\">\n"
          "<dict>\n"
          "    <key>Label</key><string>com.vantrell.brimwick.weeklyscan</string>\n"
          "    <key>ProgramArguments</key>\n"
          "    <array>\n"
          "        <string>/opt/Tom &amp; Jerry &lt;b&gt;/brimwick</string>\n"
          "        <string>--scan-notify</string>\n"
          "    </array>\n"
          "    <key>StartCalendarInterval</key>\n"
          "    <dict>\n"
          "        <key>Weekday</key><integer>1</integer>\n"
          "        <key>Hour</key><integer>10</integer>\n"
          "        <key>Minute</key><integer>0</integer>\n"
          "    </dict>\n"
          "</dict>\n"
          "</plist>";
    Platform::setExecutablePathForTesting(QStringLiteral("/opt/Tom & Jerry <b>/brimwick"));
    EXPECT_EQ(linesOf(Engine::installAgent()), QStringList {"[done] weekly scan scheduled \u2014 Mondays 10:00"});
    EXPECT_EQ(contents(agent()), expected);
}

TEST_F(ScheduledScanTest, InstallingWritesTheTimerAndSwitchesItOn)
{
    EXPECT_EQ(linesOf(Engine::installAgent()), QStringList {"[done] weekly scan scheduled \u2014 Mondays 10:00"});
    EXPECT_EQ(contents(unitPath("service")),
              "[Unit]\n"
              "Description=Brimwick weekly scan\n"
              "\n"
              "[Service]\n"
              "Type=oneshot\n"
              "ExecStart=/usr/bin/env \"/opt/brimwick/bin/brimwick\" --scan-notify\n");
    EXPECT_EQ(contents(unitPath("timer")),
              "[Unit]\n"
              "Description=Brimwick weekly scan\n"
              "\n"
              "[Timer]\n"
              "OnCalendar=Mon *-*-* 10:00:00\n"
              "\n"
              "[Install]\n"
              "WantedBy=timers.target\n");
    EXPECT_EQ(systemctlCalls(),
              QStringList({"--user daemon-reload", "--user enable --now com.vantrell.brimwick.weeklyscan.timer"}));

    // Again: everything is written again and switched on again.
    EXPECT_EQ(linesOf(Engine::installAgent()), QStringList {"[done] weekly scan scheduled \u2014 Mondays 10:00"});
    EXPECT_EQ(systemctlCalls().size(), 4);
}

// The program's path is one argument of the job whatever it holds; a line break in it would
// add a directive of its own, so such a path is refused before anything is written.
TEST_F(ScheduledScanTest, TheProgramPathIsQuotedInTheUnitOrRefused)
{
    struct Case {
        QString executable;
        QString execStart; // empty: refused
    };
    const Case cases[] = {
        {"/opt/My Apps/brim wick", R"(ExecStart=/usr/bin/env "/opt/My Apps/brim wick" --scan-notify)"},
        {"/opt/100%/brimwick", R"(ExecStart=/usr/bin/env "/opt/100%%/brimwick" --scan-notify)"},
        {"/opt/$HOME/brimwick", R"(ExecStart=/usr/bin/env "/opt/$$HOME/brimwick" --scan-notify)"},
        {R"(/opt/say "hi"/brimwick)", R"(ExecStart=/usr/bin/env "/opt/say \"hi\"/brimwick" --scan-notify)"},
        {R"(/opt/back\slash/brimwick)", R"(ExecStart=/usr/bin/env "/opt/back\\slash/brimwick" --scan-notify)"},
        {"/opt/two\nlines/brimwick", ""},
        {"/opt/tab\there/brimwick", ""},
        {"relative/brimwick", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.executable.toStdString());
        QFile::remove(unitPath("service"));
        QFile::remove(agent());
        Platform::setExecutablePathForTesting(c.executable);
        const QStringList lines = linesOf(Engine::installAgent());
        if (c.execStart.isEmpty()) {
            EXPECT_EQ(lines, QStringList {"[fail] cannot resolve app executable path"});
            EXPECT_FALSE(QFile::exists(agent()));
            EXPECT_FALSE(QFile::exists(unitPath("service")));
            continue;
        }
        const QStringList unit = QString::fromUtf8(contents(unitPath("service"))).split('\n');
        EXPECT_EQ(unit.filter("ExecStart="), QStringList {c.execStart});
    }
    EXPECT_EQ(systemctlCalls().filter("enable").size(), 5) << "nothing is switched on for a refused path";
}

// The timer cannot be switched on: the files stay, so the switch shows on and turning it on
// again tries again.
TEST_F(ScheduledScanTest, AFailedEnableIsReportedAndTheFilesStay)
{
    QFile(toolsDir() + "/enable-fails").open(QIODevice::WriteOnly);
    EXPECT_EQ(linesOf(Engine::installAgent()),
              QStringList {"[fail] systemctl --user enable: Failed to connect to bus: No medium found"});
    EXPECT_TRUE(QFile::exists(agent()));
    EXPECT_TRUE(QFile::exists(unitPath("service")));
    EXPECT_TRUE(QFile::exists(unitPath("timer")));
}

TEST_F(ScheduledScanTest, AFileThatCannotBeWrittenStopsBeforeTheScheduler)
{
    Platform::setUnwritableForTesting({agent()});
    EXPECT_EQ(linesOf(Engine::installAgent()), QStringList {"[fail] write LaunchAgent: Permission denied"});
    EXPECT_FALSE(QFile::exists(agent()));
    EXPECT_FALSE(QFile::exists(unitPath("service")));

    Platform::setUnwritableForTesting({unitPath("timer")});
    EXPECT_EQ(
        linesOf(Engine::installAgent()),
        QStringList {"[fail] ~/.config/systemd/user/com.vantrell.brimwick.weeklyscan.timer \u2014 Permission denied"});
    EXPECT_TRUE(QFile::exists(agent())) << "the agent file says the switch is on, as after a failed enable";
    EXPECT_FALSE(QFile::exists(unitPath("timer")));
    EXPECT_TRUE(systemctlCalls().isEmpty());
}

TEST_F(ScheduledScanTest, RemovingSwitchesOffAndDeletesEverything)
{
    ASSERT_EQ(linesOf(Engine::installAgent()), QStringList {"[done] weekly scan scheduled \u2014 Mondays 10:00"});
    EXPECT_EQ(linesOf(Engine::removeAgent()), QStringList {"[done] weekly scan disabled"});
    EXPECT_FALSE(QFile::exists(agent()));
    EXPECT_FALSE(QFile::exists(unitPath("service")));
    EXPECT_FALSE(QFile::exists(unitPath("timer")));
    EXPECT_EQ(systemctlCalls().mid(2),
              QStringList({"--user disable --now com.vantrell.brimwick.weeklyscan.timer", "--user daemon-reload"}));
    // Removing what is not there reports the same.
    EXPECT_EQ(linesOf(Engine::removeAgent()), QStringList {"[done] weekly scan disabled"});
}
