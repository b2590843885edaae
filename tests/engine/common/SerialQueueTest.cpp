#include "engine/common/Background.h"
#include "support/Threads.h"

#include <gtest/gtest.h>

#include <QList>

#include <atomic>
#include <numeric>

using namespace ThreadsTest;

// A queue runs its steps one after another in the order given; a step held on one queue holds
// nothing on another.
TEST(SerialQueueTest, RunsInOrderAndNeverWaitsForAnotherQueue)
{
    Background::SerialQueue keyring(QStringLiteral("keyring"));
    Background::SerialQueue sampler(QStringLiteral("sampler"));
    const Gate prompt;
    QList<int> order; // written by one step at a time, read once the queue is idle
    std::atomic<int> inside {0};
    std::atomic<bool> overlapped {false};
    for (int step = 0; step < 50; ++step) {
        (void)keyring.run([&, step] {
            if (++inside > 1)
                overlapped = true;
            order.append(step);
            if (step == 0)
                prompt.pass();
            --inside;
        });
    }
    const Gate sampled;
    (void)sampler.run([sampled] { sampled.open(); });
    EXPECT_TRUE(sampled.opensInTime()) << "the sampler waited behind the keyring's queue";
    prompt.open();
    keyring.waitForIdle();
    QList<int> expected(50);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(overlapped);
}

// The end of the program waits for flow steps and serial queues, up to its patience: it says
// whether everything ended in time.
TEST(SerialQueueTest, WindingDownSaysWhetherEveryStepEnded)
{
    const Resume resume;
    Background::SerialQueue queue(QStringLiteral("held"));
    struct Case {
        const char* name;
        std::function<void(std::function<void()>)> start;
    };
    const Case cases[] = {
        {"flow step", [](std::function<void()> step) { (void)Background::run(std::move(step)); }},
        {"serial queue", [&queue](std::function<void()> step) { (void)queue.run(std::move(step)); }},
    };
    for (const Case& c : cases) {
        const Gate release;
        const Gate begun;
        c.start([release, begun] {
            begun.open();
            release.pass();
        });
        begun.pass();
        EXPECT_FALSE(Background::windDown(std::chrono::milliseconds(0))) << c.name;
        release.open();
        EXPECT_TRUE(Background::windDown(watchdog)) << c.name;
    }
}
