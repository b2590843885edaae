#pragma once

#include "app/CommandLine.h"

#include <QCoro/QCoroTask>

class AppState;

// Screenshot mode: drives the window to a tab, waits, writes a PNG of it and ends the process.
namespace Snapshot {

// Shows the request's tab, sizes the window, optionally scans and waits for the scans, waits
// the delay, writes a PNG of the window, prints the widget class under a point of the top bar
// (on standard error when the applications report or the AI dump shares the run, on standard
// output otherwise) and ends the process. It runs at most once in a process; later calls return at once.
QCoro::Task<> run(AppState& state, ScreenshotRequest request);

} // namespace Snapshot
