/*
 * Checks that the shared log is bounded: adding past its capacity drops the oldest line, each add
 * signals once, and an empty line counts like a full one.
 */
#include "engine/common/ActivityLog.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(ActivityLog, KeepsTheNewestTwoThousandLines)
{
    ActivityLog& log = ActivityLog::shared();
    QSignalSpy changed(&log, &ActivityLog::changed);
    // The log is shared by the whole process, so the signal count and the lines are only exact if
    // nothing was logged before.
    const qsizetype before = log.lines().size();
    for (int i = 1; i <= 2001; ++i)
        log.add(QStringLiteral("line %1").arg(i));
    ASSERT_EQ(log.lines().size(), ActivityLog::capacity);
    EXPECT_EQ(log.lines().front(), "line 2");
    EXPECT_EQ(log.lines().back(), "line 2001");
    EXPECT_EQ(changed.size(), 2001);
    EXPECT_EQ(before, 0);

    log.add(QString());
    EXPECT_EQ(log.lines().size(), ActivityLog::capacity);
    EXPECT_EQ(log.lines().back(), "");
    EXPECT_EQ(log.lines().front(), "line 3");
}
