#include "engine/common/Background.h"
#include "support/Threads.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <numeric>
#include <vector>

using namespace ThreadsTest;

// Fan-outs whose items fan out again, started on a thread of the global pool while the pool has
// one or two threads (a machine with one or two cores): every item runs once and the call ends.
TEST(FanOutTest, NestedFanOutsFromAPoolThreadEndWithOneOrTwoPoolThreads)
{
    for (const int threads : {1, 2}) {
        GlobalPoolThreads limit(threads);
        std::vector<std::atomic<int>> runs(20 * 300);
        std::future<QList<QList<int>>> result = startOn(*QThreadPool::globalInstance(), [&runs] {
            QList<int> outer(20);
            std::iota(outer.begin(), outer.end(), 0);
            return Background::mapped(outer, [&runs](int i) {
                QList<int> inner(300);
                std::iota(inner.begin(), inner.end(), 0);
                return Background::mapped(inner, [&runs, i](int j) {
                    ++runs[i * 300 + j];
                    return i * 300 + j;
                });
            });
        });
        const bool ended = endsInTime(result);
        limit.restore();
        const QList<QList<int>> values = result.get();
        ASSERT_TRUE(ended) << threads << " threads";
        ASSERT_EQ(values.size(), 20);
        for (int i = 0; i < 20; ++i) {
            for (int j = 0; j < 300; ++j)
                ASSERT_EQ(values[i][j], i * 300 + j) << threads << " threads";
        }
        for (const std::atomic<int>& count : runs)
            ASSERT_EQ(count, 1) << threads << " threads";
    }
}

// Once the program asks steps to stop, a fan-out begins no further item; the one running ends.
// The calling thread is the only one to take items: the global pool is held by another step.
TEST(FanOutTest, AFanOutBeginsNoItemOnceAskedToStop)
{
    const Resume resume;
    const HeldGlobalPool held;

    struct Case {
        const char* name;
        std::function<void(qsizetype, const std::function<void(qsizetype)>&)> fanOut;
    };
    const Case cases[] = {
        {"forEach", [](qsizetype count, const auto& job) { Background::forEach(count, job); }},
        {"parallelFor", [](qsizetype count, const auto& job) { Background::parallelFor(count, 1, job); }},
    };
    for (const Case& c : cases) {
        Background::resumeForTesting();
        std::atomic<int> begun {0};
        const Gate firstBegun;
        const Gate stopAsked;
        std::future<void> fannedOut = std::async(std::launch::async, [&] {
            c.fanOut(100, [&begun, firstBegun, stopAsked](qsizetype) {
                if (begun++ == 0) {
                    firstBegun.open();
                    stopAsked.pass();
                }
            });
        });
        firstBegun.pass();
        // Something still runs: the held step and this item.
        EXPECT_FALSE(Background::windDown(std::chrono::milliseconds(0))) << c.name;
        stopAsked.open();
        ASSERT_TRUE(endsInTime(fannedOut)) << c.name;
        EXPECT_EQ(begun, 1) << c.name;
    }
}

// Work beside a step runs on the calling thread when no pool thread has begun it (here none is
// free), also when the step lets go of it unasked; begun on the pool, it is waited for and
// never run twice.
TEST(FanOutTest, WorkBesideAStepRunsOnceWhereverItBegins)
{
    const QThread* const caller = QThread::currentThread();
    {
        const HeldGlobalPool held;
        Background::SideStep<const QThread*> taken([] { return QThread::currentThread(); });
        EXPECT_EQ(taken.take(), caller);
        bool ran = false;
        {
            Background::SideStep<void> dropped([&ran] { ran = true; });
        }
        EXPECT_TRUE(ran);
    }

    std::atomic<int> runs {0};
    const Gate begun;
    const Gate finish;
    Background::SideStep<const QThread*> onPool([&runs, begun, finish] {
        ++runs;
        begun.open();
        finish.pass();
        return QThread::currentThread();
    });
    begun.pass();
    finish.open();
    EXPECT_NE(onPool.take(), caller);
    EXPECT_EQ(runs, 1);
}
