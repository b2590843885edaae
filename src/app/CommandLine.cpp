/*
 * Turns the process's argument list into one CommandLine value. Each flag is searched for by exact
 * match and its values are read at fixed places after its first occurrence, so the order of the
 * flags among themselves does not matter. parse settles the mode, then builds the screenshot
 * request through the helpers for delay and size. Those replace an unusable value with a default,
 * whereas a missing tab or path drops the whole request.
 */
#include "app/CommandLine.h"

#include "engine/common/PathDisplay.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kShotFlag = QStringLiteral("--shot");
const QString kSizeFlag = QStringLiteral("--size");
const QString kScanFlag = QStringLiteral("--scan");
const QString kMeasureFlag = QStringLiteral("--measure");
const QString kScanNotifyFlag = QStringLiteral("--scan-notify");
const QString kAppsReportFlag = QStringLiteral("--apps-report");
constexpr double kDefaultDelay = 3;
constexpr QSize kDefaultSize {1180, 780};
// The largest side a window may be given (the widget toolkit's own limit).
constexpr double kLongestSide = (1 << 24) - 1;

std::optional<double> number(const QString& text)
{
    bool ok = false;
    const double parsed = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return parsed;
}

// The cap comes before the rounding, so a length such as 1e300 cannot overflow the conversion to
// int. The floor of 1 keeps 0.3, which rounds to 0, from giving an empty side.
int toPoints(double length)
{
    return std::max(1, int(std::lround(std::min(length, kLongestSide))));
}

std::optional<ScreenshotRequest> screenshotRequest(const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(kShotFlag);
    // Both the tab and the path have to follow the flag: with "--shot" at index 1 the list needs
    // at least 4 entries.
    if (at < 0 || at + 2 >= arguments.size())
        return std::nullopt;
    const std::optional<AppTab> tab = fromRaw<AppTab>(arguments.at(at + 1));
    if (!tab)
        return std::nullopt;
    // The delay goes by position alone. In "--shot <tab> out.png --size 800x600" the text "--size"
    // is taken as the delay, does not parse and yields the default, while the size is still found
    // by its own search.
    const std::optional<QString> delayArgument
        = at + 3 < arguments.size() ? std::optional<QString>(arguments.at(at + 3)) : std::nullopt;
    return ScreenshotRequest {*tab,
                              arguments.at(at + 2),
                              CommandLine::delay(delayArgument),
                              CommandLine::windowSize(CommandLine::valueAfter(kSizeFlag, arguments)),
                              arguments.contains(kScanFlag),
                              arguments.contains(kAppsReportFlag)};
}

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments)
{
    CommandLine line;
    if (arguments.contains(kScanNotifyFlag)) {
        line.mode = Mode::scanNotify;
    } else if (arguments.contains(kMeasureFlag)) {
        line.mode = Mode::measure;
        if (const std::optional<QString> folder = valueAfter(kMeasureFlag, arguments))
            line.measureFolder = Engine::standardized(*folder);
    }
    line.screenshot = screenshotRequest(arguments);
    line.appsReport = arguments.contains(kAppsReportFlag);
    line.interactive = !arguments.contains(kShotFlag) && !arguments.contains(kMeasureFlag)
        && !arguments.contains(kScanNotifyFlag) && !line.appsReport;
    line.diskMode = valueAfter(QStringLiteral("--disk-mode"), arguments);
    line.machineName = valueAfter(QStringLiteral("--machine-name"), arguments);
    return line;
}

std::optional<QString> CommandLine::valueAfter(const QString& flag, const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(flag);
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    return arguments.at(at + 1);
}

double CommandLine::delay(const std::optional<QString>& argument)
{
    const std::optional<double> seconds = argument ? number(*argument) : std::nullopt;
    if (!seconds || !std::isfinite(*seconds))
        return kDefaultDelay;
    return std::max(0.0, *seconds);
}

QSize CommandLine::windowSize(const std::optional<QString>& sizeValue)
{
    QList<double> lengths;
    const QStringList pieces = sizeValue.value_or(QString()).split(QLatin1Char('x'), Qt::SkipEmptyParts);
    for (const QString& piece : pieces) {
        const std::optional<double> length = number(piece);
        // An unusable piece is passed over without rejecting the rest: "800xabcx600" still gives
        // 800 x 600, while "800x600x2" leaves three lengths and so the default.
        if (length && std::isfinite(*length) && *length > 0)
            lengths.append(*length);
    }
    if (lengths.size() != 2)
        return kDefaultSize;
    return QSize(toPoints(lengths.at(0)), toPoints(lengths.at(1)));
}
