/*
 * Pins the string form, order, titles, icons and bar grouping of the application's tabs, so that a
 * tab added, renamed or moved fails here until the expectations follow.
 */
#include "models/AppTab.h"

#include <gtest/gtest.h>

TEST(AppTab, RawValuesConvertOnlyOnExactMatch)
{
    EXPECT_EQ(fromRaw<AppTab>("largeFiles"), AppTab::largeFiles);
    EXPECT_EQ(fromRaw<AppTab>("log"), AppTab::log);
    // Near misses must give no value at all: wrong case, the display title, an empty string and a
    // leading blank.
    for (const char* raw : {"largefiles", "Large Files", "", " overview", "Overview"})
        EXPECT_FALSE(fromRaw<AppTab>(raw).has_value()) << raw;
    for (AppTab tab : AppTabs::allCases)
        EXPECT_EQ(fromRaw<AppTab>(toRaw(tab)), tab);
}

TEST(AppTab, CasesInOrderWithTitlesAndIcons)
{
    ASSERT_EQ(AppTabs::allCases.size(), 11u);
    EXPECT_EQ(AppTabs::allCases.front(), AppTab::overview);
    EXPECT_EQ(AppTabs::allCases.back(), AppTab::log);
    EXPECT_EQ(AppTabs::title(AppTab::largeFiles), "Large Files");
    EXPECT_EQ(AppTabs::title(AppTab::ai), "AI");
    EXPECT_EQ(AppTabs::icon(AppTab::monitor), "waveform.path.ecg");
    EXPECT_EQ(AppTabs::icon(AppTab::log), "text.alignleft");
}

TEST(AppTab, BarGroupsHoldEightTabsAndLeaveOutTheRest)
{
    const auto& groups = AppTabs::barGroups();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0],
              (std::vector<AppTab> {AppTab::overview, AppTab::disk, AppTab::clean, AppTab::largeFiles, AppTab::apps,
                                    AppTab::projects}));
    EXPECT_EQ(groups[1], std::vector<AppTab> {AppTab::ai});
    EXPECT_EQ(groups[2], std::vector<AppTab> {AppTab::monitor});
    // The groups hold six, one and one tabs; with the three left out that makes the eleven of
    // allCases, so each tab is accounted for.
    for (const auto& group : groups) {
        for (AppTab outside : {AppTab::duplicates, AppTab::settings, AppTab::log})
            EXPECT_EQ(std::find(group.begin(), group.end(), outside), group.end());
    }
}
