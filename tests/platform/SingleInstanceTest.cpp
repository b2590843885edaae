/*
 * Two SingleInstance objects in one process play two launches: under the same home the second
 * claim fails and the first object signals activationRequested, while a changed HOME lets both
 * claims succeed.
 */
#include "platform/SingleInstance.h"
#include "support/EventLoop.h"
#include "support/FakeHome.h"

#include <QSignalSpy>

class SingleInstanceTest : public FakeHome {};

TEST_F(SingleInstanceTest, ASecondLaunchAsksTheFirstToShowItself)
{
    SingleInstance first;
    ASSERT_TRUE(first.claim());
    QSignalSpy shown(&first, &SingleInstance::activationRequested);

    SingleInstance second;
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(runEventsUntil([&] { return shown.size() == 1; }, 5000));
}

TEST_F(SingleInstanceTest, AnotherHomeIsAnotherInstance)
{
    SingleInstance first;
    ASSERT_TRUE(first.claim());
    qputenv("HOME", path("elsewhere").toLocal8Bit());
    SingleInstance other;
    EXPECT_TRUE(other.claim());
}
