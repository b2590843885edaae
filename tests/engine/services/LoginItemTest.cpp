#include "engine/services/LoginItem.h"
#include "engine/common/ActivityLog.h"
#include "platform/AtomicFile.h"
#include "platform/Executable.h"
#include "support/FakeHome.h"

#include <QFile>

class LoginItemTest : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        Platform::setExecutablePathForTesting(QStringLiteral("/opt/brimwick/bin/brimwick"));
    }

    QString entry() const { return path(".config/autostart/com.vantrell.brimwick.desktop"); }

    QByteArray entryText() const
    {
        QFile file(entry());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QString lastLogLine()
    {
        return ActivityLog::shared().lines().value(ActivityLog::shared().lines().size() - 1);
    }
};

TEST_F(LoginItemTest, OnWritesTheEntryAndOffDeletesIt)
{
    EXPECT_FALSE(LoginItem::isEnabled());
    EXPECT_TRUE(LoginItem::set(true));
    EXPECT_EQ(entryText(),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Brimwick\n"
              "Exec=\"/opt/brimwick/bin/brimwick\"\n");
    EXPECT_TRUE(LoginItem::isEnabled());
    EXPECT_TRUE(LoginItem::set(true));
    EXPECT_FALSE(LoginItem::set(false));
    EXPECT_FALSE(QFile::exists(entry()));
    EXPECT_FALSE(LoginItem::set(false)) << "off when already off";
}

// The desktop's own settings switch an entry off by hiding it rather than deleting it.
TEST_F(LoginItemTest, AnEntryTheUserSwitchedOffReadsOff)
{
    struct Case {
        const char* text;
        bool enabled;
    };
    const Case cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=brimwick\n", true},
        {"[Desktop Entry]\nType=Application\nHidden=true\nExec=brimwick\n", false},
        {"[Desktop Entry]\nHidden = true\n", false},
        {"[Desktop Entry]\nHidden=false\n", true},
        {"[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n", false},
        {"[Desktop Entry]\nX-GNOME-Autostart-enabled=true\n", true},
        {"[Desktop Entry]\nExec=brimwick\n[Desktop Action quit]\nHidden=true\n", true},
    };
    for (const Case& c : cases) {
        makeFile(".config/autostart/com.vantrell.brimwick.desktop", QByteArray(c.text));
        EXPECT_EQ(LoginItem::isEnabled(), c.enabled) << c.text;
    }
    EXPECT_TRUE(LoginItem::set(true)) << "switching on replaces a hidden entry";
}

// Exec follows the desktop-entry quoting: the argument in double quotes with '"', '`', '$' and
// '\' escaped, every backslash then doubled by the file's string rule, and "%" doubled.
TEST_F(LoginItemTest, TheProgramPathIsQuotedOrRefused)
{
    struct Case {
        QString executable;
        QString exec; // empty: refused
    };
    const Case cases[] = {
        {"/opt/My Apps/brim wick", R"(Exec="/opt/My Apps/brim wick")"},
        {"/opt/100%/brimwick", R"(Exec="/opt/100%%/brimwick")"},
        {"/opt/$HOME/brimwick", R"(Exec="/opt/\\$HOME/brimwick")"},
        {R"(/opt/say "hi"/brimwick)", R"(Exec="/opt/say \\"hi\\"/brimwick")"},
        {R"(/opt/back\slash/brimwick)", R"(Exec="/opt/back\\\\slash/brimwick")"},
        {"/opt/back`tick/brimwick", R"(Exec="/opt/back\\`tick/brimwick")"},
        {"/opt/two\nlines/brimwick", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.executable.toStdString());
        QFile::remove(entry());
        Platform::setExecutablePathForTesting(c.executable);
        const bool on = LoginItem::set(true);
        EXPECT_EQ(on, !c.exec.isEmpty());
        if (c.exec.isEmpty()) {
            EXPECT_EQ(lastLogLine(), "[fail] open at login: cannot resolve app executable path");
            EXPECT_FALSE(QFile::exists(entry()));
            continue;
        }
        EXPECT_EQ(QString::fromUtf8(entryText()).split('\n').filter("Exec="), QStringList {c.exec});
    }
}

TEST_F(LoginItemTest, AnEntryThatCannotBeWrittenIsLoggedAndReadsOff)
{
    Platform::setUnwritableForTesting({entry()});
    EXPECT_FALSE(LoginItem::set(true));
    EXPECT_EQ(lastLogLine(), "[fail] open at login: Permission denied");
}
