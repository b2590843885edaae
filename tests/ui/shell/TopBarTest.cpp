#include "ui/WidgetTest.h"

#include "app/AppState.h"
#include "ui/Theme.h"
#include "ui/components/KitText.h"
#include "ui/shell/BarIconButton.h"
#include "ui/shell/TabButton.h"
#include "ui/shell/TopBar.h"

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
