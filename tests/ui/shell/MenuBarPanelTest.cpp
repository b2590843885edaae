#include "ui/WidgetTest.h"

#include "app/AppState.h"
#include "settings/Settings.h"
#include "engine/common/Format.h"
#include "platform/Defaults.h"
#include "platform/Volume.h"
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

// Up to nine tenths used the bar is accent; beyond, red.
TEST_F(MenuBarPanelTest, UsedShareColour)
{
    EXPECT_EQ(MenuBarPanel::usageColor(0), Theme::accent);
    EXPECT_EQ(MenuBarPanel::usageColor(0.9), Theme::accent);
    EXPECT_EQ(MenuBarPanel::usageColor(0.9001), Theme::red);
    EXPECT_EQ(MenuBarPanel::usageColor(1), Theme::red);
}

// The system's reserve is neither used nor free: used and its share are counted as `df` does.
TEST_F(MenuBarPanelTest, ShowsTheVolumeOfTheState)
{
    Platform::setVolumeSpaceForTesting(Platform::VolumeSpace {.available = 30'000'000'000,
                                                              .total = 100'000'000'000,
                                                              .reserved = 50'000'000'000});
    AppState state;
    MenuBarPanel panel(state, openWindow());
    panel.show();
    const QStringList texts = [&] {
        QStringList all;
        for (KitText* text : panel.findChildren<KitText*>())
            all.append(text->text());
        return all;
    }();
    EXPECT_TRUE(texts.contains("30 GB free"));
    EXPECT_TRUE(texts.contains("20 GB used of 100 GB"));
    EXPECT_TRUE(texts.contains("Mondays 10:00, with notification"));
    EXPECT_DOUBLE_EQ(panel.usageBar()->value(), 0.4);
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

// Opening the panel and the free-space reading publish the state; the weekly switch stays on
// the side it shows instead of flashing to the other one.
TEST_F(MenuBarPanelTest, TheWeeklySwitchHoldsStillAcrossPublishesThatChangeNothing)
{
    AppState state;
    MenuBarPanel panel(state, openWindow());
    panel.show();
    ASSERT_FALSE(panel.weeklySwitch()->isChecked());
    const QImage off = panel.weeklySwitch()->grab().toImage();
    panel.close();
    Kit::setAnimationsEnabled(true);
    panel.show();
    EXPECT_EQ(panel.weeklySwitch()->grab().toImage(), off) << "as the panel opens again";
    for (int publish = 0; publish < 10; ++publish) {
        emit state.changed();
        ASSERT_EQ(panel.weeklySwitch()->grab().toImage(), off) << "publish " << publish;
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
