#include "engine/monitor/SpeedTestTiming.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

// A measurement on a clock the test moves.
struct Measurement {
    double now = 100;
    QList<std::optional<double>> results;
    SpeedTest::Timing timing {[this](std::optional<double> mbps) { results.append(mbps); }, [this] { return now; }};

    // The first chunk at the current time, then `bytes` spread over chunks up to `seconds` later.
    void download(qint64 bytes, double seconds, int chunks = 10)
    {
        timing.chunk(16'384);
        const double start = now;
        for (int i = 1; i <= chunks; ++i) {
            now = start + seconds * i / chunks;
            timing.chunk(bytes / chunks + (i == chunks ? bytes % chunks : 0));
        }
    }
};

} // namespace

TEST(SpeedTestTiming, FiguresFromTheCountedBytesAndTheirSpan)
{
    const struct {
        qint64 bytes;
        double seconds;
        std::optional<double> expected;
    } cases[] = {
        {24'000'000, 2, 96},          {15'000'000, 3, 40},        {250'001, 1, 2.000008},
        {250'000, 1, std::nullopt}, // too few bytes to trust
        {200'000, 0.5, std::nullopt}, {200'000, 7, std::nullopt}, {1'000'000, 0.05, std::nullopt}, // too short a span
    };
    for (const auto& c : cases) {
        Measurement m;
        m.download(c.bytes, c.seconds);
        m.timing.complete();
        ASSERT_EQ(m.results.size(), 1);
        if (c.expected)
            EXPECT_NEAR(m.results[0].value_or(-1), *c.expected, 1e-9) << c.bytes << " in " << c.seconds;
        else
            EXPECT_EQ(m.results[0], std::nullopt) << c.bytes << " in " << c.seconds;
    }
}

TEST(SpeedTestTiming, TheFirstChunkStartsTheClockAndIsNotCounted)
{
    Measurement m;
    m.now = 50; // the response came late: waiting for the first byte is not measured
    m.timing.chunk(10'000'000);
    EXPECT_EQ(m.timing.firstChunk(), 50);
    EXPECT_EQ(m.timing.bytes(), 0);
    m.timing.complete();
    EXPECT_EQ(m.results, (QList<std::optional<double>> {std::nullopt}));

    Measurement none;
    none.timing.complete();
    EXPECT_EQ(none.results, (QList<std::optional<double>> {std::nullopt})) << "no chunk at all";
}

TEST(SpeedTestTiming, EndsAtTheFirstChunkOfTheEighthSecondAndCountsIt)
{
    Measurement m;
    m.timing.chunk(1000);
    m.now += 7.9;
    m.timing.chunk(7'900'000);
    EXPECT_FALSE(m.timing.finished());
    m.now += 0.5; // 8.4 s after the first chunk
    m.timing.chunk(500'000);
    ASSERT_TRUE(m.timing.finished());
    ASSERT_EQ(m.results.size(), 1);
    EXPECT_NEAR(m.results[0].value_or(-1), 8'400'000 * 8 / 8.4 / 1e6, 1e-9);

    // The cancellation that follows, and any chunk still in flight, change nothing.
    m.now += 1;
    m.timing.chunk(5'000'000);
    m.timing.complete();
    EXPECT_EQ(m.results.size(), 1);
    EXPECT_EQ(m.timing.bytes(), 8'400'000);
}

TEST(SpeedTestTiming, AStallBeforeTheEndDoesNotLowerTheFigure)
{
    Measurement m;
    m.download(24'000'000, 2);
    m.now += 5; // nothing more arrives; the transfer times out
    m.timing.complete();
    EXPECT_EQ(m.results, (QList<std::optional<double>> {96}));
}

TEST(SpeedTestTiming, OnlyStatus200LetsTheTransferGoOn)
{
    EXPECT_TRUE(SpeedTest::Timing::accepts(200));
    for (const std::optional<int> status : {std::optional<int>(404), std::optional<int>(206), std::optional<int>(301),
                                            std::optional<int>(500), std::optional<int>()})
        EXPECT_FALSE(SpeedTest::Timing::accepts(status)) << status.value_or(-1);
}
