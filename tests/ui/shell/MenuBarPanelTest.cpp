#include "ui/WidgetTest.h"

#include "app/AppState.h"
#include "settings/Settings.h"
#include "engine/common/Format.h"
#include "platform/Defaults.h"
#include "support/EventLoop.h"
#include "ui/Theme.h"
#include "ui/components/KitText.h"
#include "ui/components/KitToggle.h"
#include "ui/components/Meter.h"
#include "ui/shell/Logo.h"
#include "ui/shell/MenuBarLabel.h"
#include "ui/shell/MenuBarPanel.h"
#include "ui/shell/PanelButton.h"
#include "ui/shell/QuitSignal.h"

#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

#include <limits>

class MenuBarPanelTest : public WidgetTest {
protected:
    int windowOpenings = 0;
    std::function<void()> openWindow()
    {
        return [this] { ++windowOpenings; };
    }
};

// Up to nine tenths used the bar is accent; beyond, red. No total means an empty bar.
TEST_F(MenuBarPanelTest, UsedShareAndItsColour)
{
    struct Case {
        const char* name;
        qint64 free;
        qint64 total;
        double used;
        QColor color;
    };
    const Case cases[] = {
        {"no total", 5, 0, 0, Theme::accent},
        {"negative total", 5, -1, 0, Theme::accent},
        {"one tenth free", 10, 100, 0.9, Theme::accent},
        {"just under a tenth free", 9'999, 100'000, 0.90001, Theme::red},
        {"full", 0, 100, 1, Theme::red},
        {"more free than total", 150, 100, -0.5, Theme::accent},
    };
    for (const Case& c : cases) {
        const double used = MenuBarPanel::usedFraction(c.free, c.total);
        EXPECT_NEAR(used, c.used, 1e-12) << c.name;
        EXPECT_EQ(MenuBarPanel::usageColor(used), c.color) << c.name;
    }
    EXPECT_EQ(MenuBarPanel::usageColor(0.9), Theme::accent);
    EXPECT_EQ(MenuBarPanel::usageColor(0.9001), Theme::red);
}

TEST_F(MenuBarPanelTest, ShowsTheVolumeOfTheState)
{
    AppState state;
    MenuBarPanel panel(state, openWindow());
    panel.show();
    const QStringList texts = [&] {
        QStringList all;
        for (KitText* text : panel.findChildren<KitText*>())
            all.append(text->text());
        return all;
    }();
    const qint64 free = state.freeSpace();
    const qint64 total = state.totalSpace();
    EXPECT_TRUE(texts.contains(Format::bytes(free) + " free"));
    EXPECT_TRUE(texts.contains(Format::bytes(total - free) + " used of " + Format::bytes(total)));
    EXPECT_TRUE(texts.contains("Mondays 10:00, with notification"));
    EXPECT_DOUBLE_EQ(panel.usageBar()->value(), MenuBarPanel::usedFraction(free, total));
    EXPECT_EQ(panel.usageBarColor(), MenuBarPanel::usageColor(panel.usageBar()->value()));
    EXPECT_EQ(panel.width(), MenuBarPanel::panelWidth);
}

// Quit asks the entry point to end the program; the panel ends nothing itself.
TEST_F(MenuBarPanelTest, QuitAsksTheProgramToEnd)
{
    AppState state;
    MenuBarPanel panel(state, openWindow());
    panel.show();
    QSignalSpy asked(&QuitSignal::shared(), &QuitSignal::quitRequested);
    QTest::mouseClick(panel.quitButton(), Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().first().toInt(), 0);
}

// "Scan Now" brings the window forward and starts the scan; while it runs the button is
// dimmed and takes no clicks, and it comes back when the scan ends.
TEST_F(MenuBarPanelTest, ScanNowIsDisabledWhileBusy)
{
    AppState state;
    MenuBarPanel panel(state, openWindow());
    panel.show();
    ASSERT_FALSE(state.isBusy());
    EXPECT_TRUE(panel.scanButton()->isEnabled());

    QTest::mouseClick(panel.scanButton(), Qt::LeftButton, {}, QPoint(200, 5));
    EXPECT_TRUE(state.isBusy());
    EXPECT_EQ(windowOpenings, 1);

    MenuBarPanel during(state, openWindow());
    during.show();
    EXPECT_FALSE(during.scanButton()->isEnabled());
    QTest::mouseClick(during.scanButton(), Qt::LeftButton);
    EXPECT_EQ(windowOpenings, 1);

    ASSERT_TRUE(runEventsUntil([&] { return !state.isBusy(); }));
    EXPECT_TRUE(during.scanButton()->isEnabled());
}

TEST_F(MenuBarPanelTest, OpenBrimwickOpensTheWindowAndClosesThePanel)
{
    AppState state;
    MenuBarPanel panel(state, openWindow());
    panel.show();
    QTest::mouseClick(panel.openButton(), Qt::LeftButton, {}, QPoint(240, 5));
    EXPECT_EQ(windowOpenings, 1);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(state.isBusy());
}

// The switch shows whether the weekly scan is installed, not what was clicked: it changes once
// the work behind the click is done.
TEST_F(MenuBarPanelTest, TheWeeklySwitchFollowsTheState)
{
    addTool("systemctl", "exit 0");
    for (bool installed : {false, true}) {
        AppState state;
        MenuBarPanel panel(state, openWindow());
        panel.show();
        EXPECT_EQ(panel.weeklySwitch()->isChecked(), installed);
        EXPECT_LT(panel.weeklySwitch()->height(), KitToggle().height()) << "the small switch";
        QTest::mouseClick(panel.weeklySwitch(), Qt::LeftButton);
        EXPECT_EQ(panel.weeklySwitch()->isChecked(), installed);
        EXPECT_TRUE(runEventsUntil([&] { return state.weeklyScanEnabled() != installed; }));
        EXPECT_EQ(panel.weeklySwitch()->isChecked(), !installed);
    }
}

TEST_F(MenuBarPanelTest, TheLabelShowsWholeGigabytesUnlessTurnedOff)
{
    EXPECT_EQ(MenuBarLabel::text(1'499'999'999, true), "1 GB");
    EXPECT_EQ(MenuBarLabel::text(1'500'000'000, true), "2 GB");
    EXPECT_EQ(MenuBarLabel::text(1'500'000'000, false), "");

    AppState state;
    EXPECT_TRUE(MenuBarLabel::showsFreeSpace());
    MenuBarLabel label(state);
    EXPECT_TRUE(label.toolTip().contains(Format::wholeGB(state.freeSpace()))) << label.toolTip().toStdString();
    // The label follows the setting as soon as it is written.
    Settings::shared().setMenuBarShowsFreeSpace(false);
    EXPECT_EQ(label.toolTip(), "Brimwick");
    EXPECT_FALSE(label.tray().icon().isNull());
    // The tray and the window carry the icon the desktop entry names.
    EXPECT_EQ(label.tray().icon().pixmap(64).toImage(), Logo::icon().pixmap(64).toImage());
    EXPECT_EQ(Logo::icon().availableSizes(), QList<QSize> {QSize(256, 256)});
}
