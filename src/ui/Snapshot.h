#pragma once

#include "models/AppTab.h"

#include <QCoro/QCoroTask>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class AppState;

// Screenshot mode ("--shot TAB PNG [DELAY]", with "--size WxH" and "--scan") and the reader of
// the command-line values that views take.
namespace Snapshot {

// What "--shot" and its companions ask for.
struct Request {
    AppTab tab;
    QString pngPath;
    double delaySeconds;
    QSize size;
    bool scan;
};

// The argument right after the first one that equals `flag` exactly, taken from the process's
// whole argument list (program path included); nothing when no argument matches or the match
// is the last one.
std::optional<QString> value(const QString& flag);
std::optional<QString> value(const QString& flag, const QStringList& arguments);

// The screenshot `arguments` ask for; nothing (the mode is off) without "--shot", with fewer
// than two arguments after it, or when the first of them is not a tab's raw value.
std::optional<Request> request(const QStringList& arguments);
// The seconds to wait before the picture: 3 when the argument is missing, not a number or not
// finite; 0 for a negative number.
double delay(const std::optional<QString>& argument);
// The window content size of a "--size" value: its pieces between lower-case x's that are finite
// numbers above 0, when there are exactly two of them; else 1180 x 780.
QSize windowSize(const std::optional<QString>& sizeValue);

// With a request on the command line: shows its tab, sizes the window, optionally scans and
// waits for the scans, waits the delay, writes a PNG of the window, prints the widget class under
// a point of the top bar and ends the process. Without one it returns at once; it also returns
// at once after its first run in this process.
QCoro::Task<> runIfRequested(AppState& state);
// The same with the argument list given instead of the process's.
QCoro::Task<> runIfRequested(AppState& state, QStringList arguments);

} // namespace Snapshot
