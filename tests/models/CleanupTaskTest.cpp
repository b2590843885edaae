/*
 * Pins down the comparison rules of the clean-up task model: raw values convert to enum cases only
 * on an exact match, risk tiers are ordered, run statuses compare by case and payload, and tasks
 * compare by id alone. The tests work on plain values in memory and share no state.
 */
#include "models/CleanupTask.h"

#include <gtest/gtest.h>

TEST(CleanupTaskModel, CategoryFromRawIsExactAndWhole)
{
    EXPECT_EQ(fromRaw<TaskCategory>("App Caches"), TaskCategory::appCaches);
    EXPECT_EQ(fromRaw<TaskCategory>("Dev Caches"), TaskCategory::devCaches);
    // Near misses: wrong case, a missing blank, a trailing blank and nothing at all. Each must
    // give no value rather than the closest category.
    for (const char* raw : {"app caches", "AppCaches", "App Caches ", ""})
        EXPECT_FALSE(fromRaw<TaskCategory>(raw).has_value()) << raw;
    for (TaskCategory category : TaskCategories::allCases)
        EXPECT_EQ(fromRaw<TaskCategory>(toRaw(category)), category);
}

TEST(CleanupTaskModel, TiersConvertAndOrderByRawValue)
{
    EXPECT_EQ(fromRaw<RiskTier>(0), RiskTier::safe);
    EXPECT_EQ(fromRaw<RiskTier>(2), RiskTier::nuclear);
    // 3 and -1 lie one step past either end of the tiers, so an unchecked cast would show up here.
    EXPECT_FALSE(fromRaw<RiskTier>(3).has_value());
    EXPECT_FALSE(fromRaw<RiskTier>(-1).has_value());
    EXPECT_LT(RiskTier::safe, RiskTier::aggressive);
    EXPECT_LT(RiskTier::aggressive, RiskTier::nuclear);
}

TEST(CleanupTaskModel, RunStatusEqualityComparesCaseAndPayload)
{
    EXPECT_EQ(TaskRunStatus::done(0), TaskRunStatus::done(0));
    EXPECT_NE(TaskRunStatus::done(0), TaskRunStatus::done(1));
    EXPECT_NE(TaskRunStatus::done(0), TaskRunStatus::pending());
    EXPECT_EQ(TaskRunStatus::failed("x"), TaskRunStatus::failed("x"));
    EXPECT_NE(TaskRunStatus::failed("x"), TaskRunStatus::failed("y"));
    EXPECT_NE(TaskRunStatus::running(), TaskRunStatus::pending());
}

TEST(CleanupTaskModel, TasksAreTheSameWhenTheirIdsAre)
{
    CleanupTask a {
        "trash", "Trash", "", "trash.fill", TaskCategory::system, RiskTier::safe, TaskKind::DirectoryContents {{"/t"}}};
    CleanupTask b = a;
    // Name and kind change while the id is still "trash", so only the id can make the two equal.
    b.name = "Other";
    b.kind = TaskKind::ProjectSweep {{"build"}};
    EXPECT_EQ(a, b);
    b.id = "gradle";
    EXPECT_NE(a, b);
}
