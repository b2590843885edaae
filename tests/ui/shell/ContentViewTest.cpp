/*
 * Drives a real ContentView through an AppState: a test sets the tab on the state, then reads the
 * result back from the window, through screen(), childAt(), size() or the texts on show. The state
 * is declared before the view or panel that refers to it, so it outlives both. Texts and
 * visibility can only be read after show(), and after ScreenProbe::settle() when the tab has just
 * changed. The last test starts Snapshot on the same pair and waits for its task in the event
 * loop.
 */
#include "ui/WidgetTest.h"

#include "app/AppState.h"
#include "support/EventLoop.h"
#include "ui/screens/ai/AIView.h"
#include "ui/screens/apps/AppsView.h"
#include "ui/screens/clean/CleanView.h"
#include "ui/screens/disk/DiskView.h"
#include "ui/screens/duplicates/DuplicatesView.h"
#include "ui/screens/largefiles/LargeFilesView.h"
#include "ui/screens/log/LogView.h"
#include "ui/screens/monitor/MonitorView.h"
#include "ui/screens/overview/OverviewView.h"
#include "ui/screens/projects/ProjectsView.h"
#include "ui/screens/settings/SettingsView.h"
#include "ui/shell/ContentView.h"
#include "ui/shell/MenuBarPanel.h"
#include "ui/shell/Snapshot.h"
#include "ui/shell/TabButton.h"
#include "ui/shell/TopBar.h"
#include "ui/shell/WindowChrome.h"
#include "ui/shell/WindowControls.h"

#include <QPointer>
#include <QTest>

class ContentViewTest : public WidgetTest {};

// The view is never shown and no events run between setTab() and screen(), so the switch has to be
// complete when setTab() returns.
TEST_F(ContentViewTest, EachTabShowsItsScreen)
{
    AppState state;
    ContentView view(state);
    for (AppTab tab : AppTabs::allCases) {
        state.setTab(tab);
        const std::string name = toRaw(tab).toStdString();
        if (tab == AppTab::clean) {
            // qobject_cast gives null for a screen of another class and for no screen at all, so
            // one check covers both.
            EXPECT_TRUE(qobject_cast<CleanView*>(view.screen())) << name;
        } else if (tab == AppTab::log) {
            EXPECT_TRUE(qobject_cast<LogView*>(view.screen())) << name;
        } else if (tab == AppTab::disk) {
            EXPECT_TRUE(qobject_cast<DiskView*>(view.screen())) << name;
        } else if (tab == AppTab::largeFiles) {
            EXPECT_TRUE(qobject_cast<LargeFilesView*>(view.screen())) << name;
        } else if (tab == AppTab::duplicates) {
            EXPECT_TRUE(qobject_cast<DuplicatesView*>(view.screen())) << name;
        } else if (tab == AppTab::monitor) {
            EXPECT_TRUE(qobject_cast<MonitorView*>(view.screen())) << name;
        } else if (tab == AppTab::ai) {
            EXPECT_TRUE(qobject_cast<AIView*>(view.screen())) << name;
        } else if (tab == AppTab::apps) {
            EXPECT_TRUE(qobject_cast<AppsView*>(view.screen())) << name;
        } else if (tab == AppTab::projects) {
            EXPECT_TRUE(qobject_cast<ProjectsView*>(view.screen())) << name;
        } else if (tab == AppTab::settings) {
            EXPECT_TRUE(qobject_cast<SettingsView*>(view.screen())) << name;
        } else {
            // Overview has no branch of its own: a tab added to AppTabs::allCases without one
            // lands here and fails unless it shows an OverviewView.
            EXPECT_TRUE(qobject_cast<OverviewView*>(view.screen())) << name;
        }
    }
}

// Leaving a screen discards it; coming back builds it afresh. Assigning the shown tab again
// keeps it.
TEST_F(ContentViewTest, ScreensAreCreatedAfreshEachTimeTheirTabIsShown)
{
    AppState state;
    ContentView view(state);
    view.show();
    state.setTab(AppTab::apps);
    // QPointer turns null when the widget is destroyed, so the check for deletion below never
    // touches a dead pointer.
    QPointer<QWidget> firstApps = view.screen();
    // Marks this one instance. A new screen could be allocated at the address of the old one, so
    // comparing pointers would not prove it new.
    firstApps->setProperty("touched", true);
    state.setTab(AppTab::apps);
    EXPECT_EQ(view.screen(), firstApps.data());

    state.setTab(AppTab::disk);
    // Lets events run first, so a screen deleted from the event loop counts as discarded too.
    ScreenProbe::settle();
    EXPECT_TRUE(firstApps.isNull());
    state.setTab(AppTab::apps);
    // property() returns an invalid QVariant for a dynamic property that was never set on this
    // object.
    EXPECT_FALSE(view.screen()->property("touched").isValid());
}

// No screen and no tray panel names a component of the system the program was first designed
// for, nor a place that does not exist here.
TEST_F(ContentViewTest, NoScreenNamesAnotherSystemsParts)
{
    // The match is by substring and case: "Mac" would also hit "Machine" but not "machine", and
    // "menu bar" does not hit "Menu bar".
    const QStringList foreign {"Mac",       "Finder",       "menu bar",     "System Settings", "Keychain",
                               "Full Disk", "Startup disk", "and /Library", "Reveal in",       "Mail, Photos"};
    // Adds the label and tooltip of each visible button to the shown texts, since a tooltip is not
    // part of what the window paints. isVisible() is false until the window is shown, so an
    // unshown root would give no button texts.
    const auto words = [](const QWidget& root) {
        QStringList texts = ScreenProbe::shownTexts(root);
        for (const QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
            if (button->isVisible())
                texts << button->text() << button->toolTip();
        }
        return texts;
    };
    const auto check = [&](const QStringList& texts, const std::string& where) {
        for (const QString& text : texts) {
            for (const QString& word : foreign)
                EXPECT_FALSE(text.contains(word)) << where << ": " << text.toStdString();
        }
    };
    AppState state;
    ContentView view(state);
    view.resize(1180, 780);
    view.show();
    for (AppTab tab : AppTabs::allCases) {
        state.setTab(tab);
        ScreenProbe::settle();
        check(words(view), toRaw(tab).toStdString());
    }
    // The panel is a window of its own, not a child of the view, so the loop above does not reach
    // its texts. The callback is empty because nothing here triggers it.
    MenuBarPanel panel(state, [] {});
    panel.show();
    check(words(panel), "tray panel");
}

TEST_F(ContentViewTest, TheWindowStopsAtItsMinimumSize)
{
    AppState state;
    ContentView view(state);
    view.show();
    // Both sides are below the minimum, so both must be raised: 800 to 1040 and 500 to 700.
    view.resize(800, 500);
    EXPECT_EQ(view.size(), QSize(1040, 700));
    EXPECT_TRUE(view.windowFlags() & Qt::FramelessWindowHint);
}

// Whatever screen comes in later, the window controls stay on top and take clicks, and the
// probe point of screenshot mode stays over the first tab.
TEST_F(ContentViewTest, WindowControlsStayAboveEveryScreen)
{
    AppState state;
    ContentView view(state);
    view.resize(1180, 780);
    view.show();
    // Qt stacks a newly added child above its siblings, so each switch could cover the controls;
    // checking after several switches shows that the order is kept every time.
    for (AppTab tab : {AppTab::clean, AppTab::log, AppTab::overview}) {
        state.setTab(tab);
        ScreenProbe::settle();
        for (auto kind :
             {WindowControlButton::Kind::close, WindowControlButton::Kind::minimise, WindowControlButton::Kind::zoom}) {
            WindowControlButton* button = view.chrome()->controls()->button(kind);
            // childAt() takes coordinates of the view, while rect() is in those of the button.
            const QPoint centre = button->mapTo(&view, button->rect().center());
            EXPECT_EQ(view.childAt(centre), button) << toRaw(tab).toStdString();
        }
        // Compares the exact class name, so the point must fall on the tab button itself, not on a
        // child of it or on a subclass with its own meta-object.
        EXPECT_STREQ(view.childAt(150, 26)->metaObject()->className(), "TabButton");
    }
}

// Screenshot mode drives the window once per process: a second start, even one made while the
// first is still waiting, returns at once and changes nothing.
TEST_F(ContentViewTest, ScreenshotModeRunsOncePerProcess)
{
    AppState state;
    ContentView view(state);
    view.show();
    // The tab is already changed when run() returns its unfinished task. The single run belongs to
    // the process, so another test in the same process that starts Snapshot would compete with
    // this one for it.
    QCoro::Task<> first = Snapshot::run(state, {AppTab::log, path("first.png"), 0.3, {1180, 780}, false});
    EXPECT_EQ(state.tab(), AppTab::log);

    // Overview is neither the tab of the first run nor that of the second, so a second run that
    // took effect would show.
    state.setTab(AppTab::overview);
    QCoro::Task<> second = Snapshot::run(state, {AppTab::disk, path("second.png"), 0, {1180, 780}, false});
    EXPECT_TRUE(second.isReady());
    EXPECT_EQ(state.tab(), AppTab::overview);

    // The files are looked at only once the first run is over; by then the event loop has also
    // given the second run time to write, had it started.
    ASSERT_TRUE(runEventsUntil([&] { return first.isReady(); }, 10000));
    EXPECT_TRUE(QFile::exists(path("first.png")));
    EXPECT_FALSE(QFile::exists(path("second.png")));
}
