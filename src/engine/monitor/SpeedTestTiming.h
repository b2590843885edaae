#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

namespace SpeedTest {

// The clock of one download measurement. The clock starts with the first chunk, whose bytes do
// not count, so connecting and waiting for the first byte stay out of the figure; the span ends
// at the last counted chunk, so a stall before the end does not lower it. The measurement ends
// at the first chunk arriving a window (8 s) or more after the first one, at completion, or at
// an error, and reports exactly once.
class Timing {
public:
    using Clock = std::function<double()>; // seconds, never going back
    using Done = std::function<void(std::optional<double>)>; // megabits per second, or nothing

    Timing(Done done, Clock clock, double windowSeconds = 8.0);

    // Whether the transfer may go on, from the HTTP status (absent when the reply is not HTTP).
    static bool accepts(std::optional<int> httpStatus);
    // A chunk of `length` bytes has arrived.
    void chunk(qint64 length);
    // The transfer has ended, completed or not.
    void complete();

    bool finished() const { return finished_; }
    std::optional<double> firstChunk() const { return firstChunk_; }
    double lastChunk() const { return lastChunk_; }
    qint64 bytes() const { return bytes_; }

private:
    void finish();

    Done done_;
    Clock clock_;
    double window_;
    std::optional<double> firstChunk_;
    double lastChunk_ = 0;
    qint64 bytes_ = 0;
    bool finished_ = false;
};

} // namespace SpeedTest
