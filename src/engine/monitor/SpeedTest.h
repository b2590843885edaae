#pragma once

#include "engine/monitor/SpeedTestTiming.h"

#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <optional>

// One download speed test against Cloudflare's public speed-test service.
namespace SpeedTest {

// The download: 25,000,000 bytes.
QUrl url();

// Downloads for up to the measuring window and yields megabits per second, or nothing when no
// trustworthy figure could be taken (no connection, a status other than 200, too little data).
// The transfer runs on a worker thread with its own network access; the caller resumes once,
// on its own thread.
QCoro::Task<std::optional<double>> run();

// Tests and the dump tool download from a local server instead: only "http://127.0.0.1:PORT"
// is accepted (false otherwise, and nothing changes); an empty text restores the service.
bool setOriginForTesting(const QString& origin);
// How long the transfer may wait for more data (15 s); 0 restores it.
void setIdleTimeoutForTesting(int milliseconds);
// How long after the first chunk the measurement ends (8 s); 0 restores it.
void setWindowForTesting(double seconds);

} // namespace SpeedTest
