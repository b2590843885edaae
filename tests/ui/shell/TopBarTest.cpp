#include "ui/WidgetTest.h"

#include "app/AppState.h"
#include "ui/Theme.h"
#include "ui/components/KitText.h"
#include "ui/components/kit/KitKeyboard.h"
#include "ui/shell/BarIconButton.h"
#include "ui/shell/ContentView.h"
#include "ui/shell/TabButton.h"
#include "ui/shell/TopBar.h"
#include "ui/shell/WindowChrome.h"
#include "ui/shell/WindowControls.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QFocusFrame>
#include <QFontMetricsF>
#include <QSet>
#include <QTest>

#include <algorithm>

namespace {

QList<TabButton*> tabButtons(const TopBar& bar)
{
    QList<TabButton*> buttons = bar.findChildren<TabButton*>();
    std::sort(buttons.begin(), buttons.end(), [](TabButton* a, TabButton* b) { return a->x() < b->x(); });
    return buttons;
}

BarIconButton* iconButton(const TopBar& bar, AppTab tab)
{
    for (BarIconButton* button : bar.findChildren<BarIconButton*>()) {
        if (button->tab() == tab)
            return button;
    }
    return nullptr;
}

// The tabs, then Log and Settings.
QList<QAbstractButton*> entries(const TopBar& bar)
{
    QList<QAbstractButton*> all;
    for (TabButton* button : tabButtons(bar))
        all.append(button);
    return all << iconButton(bar, AppTab::log) << iconButton(bar, AppTab::settings);
}

QAbstractButton* entry(const TopBar& bar, AppTab tab)
{
    for (TabButton* button : tabButtons(bar)) {
        if (button->tab() == tab)
            return button;
    }
    return iconButton(bar, tab);
}

// The control Tab reaches first in `screen`.
QWidget* firstControl(QWidget* screen)
{
    for (QWidget* control : Kit::tabOrder(screen)) {
        if (control->isVisible() && control->isEnabled())
            return control;
    }
    return nullptr;
}

std::string describe(QWidget* widget)
{
    if (!widget)
        return "nothing";
    return std::string(widget->metaObject()->className()) + " \""
        + QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).toStdString() + "\"";
}

// Shows `view` as the active window; whether it became active.
bool showActive(ContentView& view)
{
    view.resize(1180, 780);
    view.show();
    QApplication::setActiveWindow(&view);
    return QTest::qWaitForWindowActive(&view);
}

bool wearsRing(QWidget* widget)
{
    const QList<QFocusFrame*> rings = widget->window()->findChildren<QFocusFrame*>();
    return std::any_of(rings.begin(), rings.end(),
                       [&](const QFocusFrame* ring) { return ring->isVisible() && ring->widget() == widget; });
}

} // namespace

using ScreenProbe::hover;

class TopBarTest : public WidgetTest {};

TEST_F(TopBarTest, TabsReadInTheirGroupOrderFromLeftToRight)
{
    AppState state;
    TopBar bar(state);
    bar.resize(1180, TopBar::barHeight);
    bar.show();
    QStringList titles;
    for (TabButton* button : tabButtons(bar))
        titles.append(button->text());
    EXPECT_EQ(titles, QStringList({"Overview", "Disk", "Clean", "Large Files", "Apps", "Projects", "AI", "Monitor"}));
    // The first tab sits where screenshot mode probes the bar.
    EXPECT_TRUE(tabButtons(bar).first()->geometry().contains(150, 26));
}

// Exactly one screen is shown; the tab buttons and the two icon buttons say which.
TEST_F(TopBarTest, TheButtonOfTheShownScreenIsOn)
{
    struct Case {
        AppTab shown;
        QSet<AppTab> tabsOn;
    };
    const Case cases[] = {
        {AppTab::overview, {AppTab::overview}},
        {AppTab::disk, {AppTab::disk}},
        {AppTab::clean, {AppTab::clean}},
        {AppTab::largeFiles, {AppTab::largeFiles}},
        {AppTab::apps, {AppTab::apps}},
        {AppTab::projects, {AppTab::projects}},
        {AppTab::ai, {AppTab::ai}},
        {AppTab::monitor, {AppTab::monitor}},
        // Reached from the Clean screen, which stays highlighted.
        {AppTab::duplicates, {AppTab::clean}},
        {AppTab::settings, {}},
        {AppTab::log, {}},
    };
    AppState state;
    TopBar bar(state);
    for (const Case& c : cases) {
        state.setTab(c.shown);
        const std::string name = toRaw(c.shown).toStdString();
        QSet<AppTab> on;
        for (TabButton* button : tabButtons(bar)) {
            if (button->isOn()) {
                on.insert(button->tab());
                EXPECT_EQ(button->contentColor(), TabButton::contentColor(true, false)) << name;
            } else {
                EXPECT_EQ(button->contentColor(), Theme::textSecondary) << name;
            }
        }
        EXPECT_EQ(on, c.tabsOn) << name;
        for (AppTab iconTab : {AppTab::log, AppTab::settings}) {
            const QColor expected = c.shown == iconTab ? Theme::accent : Theme::textSecondary;
            EXPECT_EQ(iconButton(bar, iconTab)->contentColor(), expected)
                << name << " icon " << toRaw(iconTab).toStdString();
        }
    }
}

TEST_F(TopBarTest, ClicksAnywhereOnAButtonShowItsScreen)
{
    AppState state;
    TopBar bar(state);
    bar.resize(1180, TopBar::barHeight);
    bar.show();
    for (TabButton* button : tabButtons(bar)) {
        state.setTab(AppTab::log);
        // The corner of the padding, far from the title.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(state.tab(), button->tab()) << button->text().toStdString();
    }
    for (AppTab tab : {AppTab::log, AppTab::settings}) {
        state.setTab(AppTab::overview);
        BarIconButton* button = iconButton(bar, tab);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1));
        EXPECT_EQ(state.tab(), tab);
        EXPECT_EQ(button->toolTip(), AppTabs::title(tab));
    }
}

TEST_F(TopBarTest, PointerOverAnOffTabBrightensItAndLeavesTheOnTabAlone)
{
    AppState state;
    TopBar bar(state);
    const QList<TabButton*> buttons = tabButtons(bar);
    TabButton* on = buttons.at(0);
    TabButton* off = buttons.at(1);
    ASSERT_TRUE(on->isOn());
    hover(off);
    hover(on);
    EXPECT_EQ(off->contentColor(), Theme::textPrimary);
    EXPECT_EQ(on->contentColor(), TabButton::contentColor(true, false));
}

// For the keyboard the bar is one stop, as a tab list is: Tab from the window's buttons lands on
// the entry of the screen shown; the arrows, Home and End move along the entries, stopping at the
// ends, and show no other screen; Enter and Space show the screen of the entry with the focus,
// which stays there; Tab from any entry goes on to the screen, and Shift+Tab from the screen comes
// back to the entry of the screen shown. Each case starts on the Zoom button.
TEST_F(TopBarTest, TheBarIsOneStopOfTheKeyboard)
{
    enum class Lands { onEntry, onScreen, onZoom };
    struct Case {
        const char* what;
        AppTab shown;
        QList<QKeyCombination> keys;
        Lands lands;
        // The entry it lands on, when it does.
        AppTab entry;
        AppTab shownAfter;
    };
    const QKeyCombination back = Qt::SHIFT | Qt::Key_Backtab;
    using enum AppTab;
    using enum Qt::Key;
    const Case cases[] = {
        {"Tab in", clean, {Key_Tab}, Lands::onEntry, clean, clean},
        {"Tab in with Duplicates shown", duplicates, {Key_Tab}, Lands::onEntry, clean, duplicates},
        {"Tab in with Settings shown", settings, {Key_Tab}, Lands::onEntry, settings, settings},
        {"Right", clean, {Key_Tab, Key_Right}, Lands::onEntry, largeFiles, clean},
        {"Left twice", clean, {Key_Tab, Key_Left, Key_Left}, Lands::onEntry, overview, clean},
        {"Left at the first", clean, {Key_Tab, Key_Home, Key_Left}, Lands::onEntry, overview, clean},
        {"Home", settings, {Key_Tab, Key_Home}, Lands::onEntry, overview, settings},
        {"End", clean, {Key_Tab, Key_End}, Lands::onEntry, settings, clean},
        {"Right at the last", clean, {Key_Tab, Key_End, Key_Right}, Lands::onEntry, settings, clean},
        {"Up", clean, {Key_Tab, Key_Left, Key_Up}, Lands::onEntry, disk, clean},
        {"Down", clean, {Key_Tab, Key_Left, Key_Down}, Lands::onEntry, disk, clean},
        {"Enter", clean, {Key_Tab, Key_Left, Key_Return}, Lands::onEntry, disk, disk},
        {"Space", clean, {Key_Tab, Key_End, Key_Space}, Lands::onEntry, settings, settings},
        {"Tab out of the entry shown", clean, {Key_Tab, Key_Tab}, Lands::onScreen, clean, clean},
        {"Tab out of another entry", clean, {Key_Tab, Key_Right, Key_Right, Key_Tab}, Lands::onScreen, clean, clean},
        {"Shift+Tab back from the screen", clean, {Key_Tab, Key_Right, Key_Tab, back}, Lands::onEntry, clean, clean},
        {"Shift+Tab after Enter", clean, {Key_Tab, Key_Left, Key_Return, Key_Tab, back}, Lands::onEntry, disk, disk},
        {"Shift+Tab out of another entry", clean, {Key_Tab, Key_Right, back}, Lands::onZoom, clean, clean},
    };
    for (const Case& c : cases) {
        AppState state;
        state.setTab(AppTab::log);
        ContentView view(state);
        ASSERT_TRUE(showActive(view));
        QWidget* zoom = view.chrome()->controls()->button(WindowControlButton::Kind::zoom);
        zoom->setFocus(Qt::TabFocusReason);
        // The screen of the case is chosen while the focus is away from the bar, as a link does.
        state.setTab(c.shown);
        ScreenProbe::settle();
        for (QKeyCombination key : c.keys) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(focus) << c.what;
            QTest::keyClick(focus, key.key(), key.keyboardModifiers());
            ScreenProbe::settle();
        }

        QWidget* expected = c.lands == Lands::onEntry ? entry(*view.topBar(), c.entry)
            : c.lands == Lands::onScreen              ? firstControl(view.screen())
                                                      : zoom;
        ASSERT_TRUE(expected) << c.what;
        QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(focus, expected) << c.what << ": the focus is on " << describe(focus);
        EXPECT_EQ(state.tab(), c.shownAfter) << c.what;
        if (focus) {
            EXPECT_TRUE(wearsRing(focus)) << c.what;
        }
        // Tab passes them by, but a reader can still put the focus on any entry.
        for (QAbstractButton* button : entries(*view.topBar()))
            EXPECT_TRUE(QAccessible::queryAccessibleInterface(button)->state().focusable)
                << c.what << ": " << describe(button);
    }
}

// A click on another entry shows its screen and leaves the focus on that entry.
TEST_F(TopBarTest, AClickedEntryKeepsTheFocus)
{
    AppState state;
    state.setTab(AppTab::log);
    ContentView view(state);
    ASSERT_TRUE(showActive(view));
    QAbstractButton* disk = entry(*view.topBar(), AppTab::disk);
    ScreenProbe::click(disk);
    ScreenProbe::settle();
    EXPECT_EQ(state.tab(), AppTab::disk);
    EXPECT_EQ(QApplication::focusWidget(), disk) << "the focus is on " << describe(QApplication::focusWidget());
}

// The total appears once a single byte has been freed, and not before.
TEST_F(TopBarTest, TheCleanedTotalShowsFromOneByte)
{
    AppState state;
    TopBar bar(state);
    bar.resize(1180, TopBar::barHeight);
    bar.show();
    ASSERT_EQ(state.cleanedAllTime(), 0);
    EXPECT_FALSE(bar.showsCleanedTotal());
    state.recordFreed(0, true);
    EXPECT_FALSE(bar.showsCleanedTotal());
    state.recordFreed(1, true);
    EXPECT_TRUE(bar.showsCleanedTotal());
    EXPECT_TRUE(bar.showsCleanedWord());
    QStringList texts;
    for (KitText* text : bar.findChildren<KitText*>()) {
        if (text->isVisibleTo(&bar))
            texts.append(text->text());
    }
    EXPECT_TRUE(texts.contains("1 byte")) << texts.join(", ").toStdString();
    EXPECT_TRUE(texts.contains("cleaned"));
    state.resetCleanedCounter();
    EXPECT_FALSE(bar.showsCleanedTotal());
}

// In a narrow window the tabs draw closer around their whole titles, so the figure still shows
// at the window's narrowest; beyond that the total gives way, the word first, instead of being
// squeezed or pushing the Log and Settings buttons out; a wide one shows all of it.
TEST_F(TopBarTest, TheCleanedTotalGivesWayInANarrowWindow)
{
    AppState state;
    state.recordFreed(123'456'789'012, true);
    TopBar bar(state);
    bar.show();
    for (int width : {1040, 1080, 1110, 1140, 1180, 1400}) {
        bar.resize(width, TopBar::barHeight);
        QApplication::processEvents();
        BarIconButton* settings = iconButton(bar, AppTab::settings);
        EXPECT_EQ(settings->geometry().right(), width - 14 - 1) << width;
        EXPECT_GE(settings->x() - iconButton(bar, AppTab::log)->geometry().right(), 4) << width;
        for (KitText* text : bar.findChildren<KitText*>()) {
            if (text->isVisibleTo(&bar)) {
                EXPECT_GE(text->width(), text->sizeHint().width()) << width << " " << text->text().toStdString();
            }
        }
        if (bar.showsCleanedWord()) {
            EXPECT_TRUE(bar.showsCleanedTotal()) << width;
        }
        EXPECT_TRUE(bar.showsCleanedTotal()) << width;
        const QFontMetricsF title(Font::system(13.5, QFont::DemiBold));
        for (const TabButton* tab : bar.findChildren<TabButton*>())
            EXPECT_GT(tab->width(), title.horizontalAdvance(tab->text()) + 13) << width << " title and symbol whole";
    }
    EXPECT_TRUE(bar.showsCleanedTotal());
    EXPECT_TRUE(bar.showsCleanedWord());
}
