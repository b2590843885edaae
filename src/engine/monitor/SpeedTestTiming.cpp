/*
 * Turns chunk arrivals into one speed figure; the window's end and the transfer's end both report
 * through finish.
 */
#include "engine/monitor/SpeedTestTiming.h"

#include <utility>

namespace SpeedTest {

namespace {
// Fewer bytes, or a shorter span, give a figure dominated by chance.
constexpr qint64 fewestBytes = 250'000;
constexpr double shortestSpan = 0.05;
} // namespace

Timing::Timing(Done done, Clock clock, double windowSeconds)
    : done_(std::move(done))
    , clock_(std::move(clock))
    , window_(windowSeconds)
{
}

bool Timing::accepts(std::optional<int> httpStatus)
{
    return httpStatus == 200;
}

void Timing::chunk(qint64 length)
{
    if (finished_)
        return;
    const double now = clock_();
    if (!firstChunk_) {
        firstChunk_ = now;
        lastChunk_ = now;
        return;
    }
    bytes_ += length;
    lastChunk_ = now;
    if (now - *firstChunk_ >= window_)
        finish();
}

void Timing::complete()
{
    finish();
}

void Timing::finish()
{
    if (finished_)
        return;
    // Set before the callback runs, because the callback may abort the transfer and so come back
    // here through complete.
    finished_ = true;
    const double elapsed = firstChunk_ ? lastChunk_ - *firstChunk_ : 0;
    std::optional<double> mbps;
    // 10,000,000 counted bytes over 4 s give 20 megabits per second. A single chunk leaves zero
    // bytes and yields nothing.
    if (bytes_ > fewestBytes && elapsed > shortestSpan)
        mbps = double(bytes_) * 8.0 / elapsed / 1'000'000.0;
    done_(mbps);
}

} // namespace SpeedTest
