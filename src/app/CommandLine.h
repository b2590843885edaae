#pragma once

#include "models/AppTab.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// What "--shot" and its companions ask for.
struct ScreenshotRequest {
    AppTab tab;
    QString pngPath;
    double delaySeconds;
    QSize size;
    bool scan;
    // "--apps-report" shares the run, and with it standard output.
    bool appsReport = false;
};

// The process's arguments, read once at start and handed to whoever needs a part of them.
struct CommandLine {
    enum class Mode { window, measure, scanNotify };

    // "--scan-notify" wins over "--measure"; both win over the window.
    Mode mode = Mode::window;
    // The folder "--measure" lists, standardised; nothing for the whole-disk report.
    std::optional<QString> measureFolder;
    // Screenshot mode; nothing unless "--shot" is followed by a tab's raw value and a path.
    std::optional<ScreenshotRequest> screenshot;
    // False as soon as any argument names a non-interactive mode, even one whose values are
    // missing: such a run records no usage and never stands in for the single instance.
    bool interactive = true;
    // "--apps-report": the applications survey prints a report after each run.
    bool appsReport = false;
    // The values that screens take: "--disk-mode" and "--machine-name".
    std::optional<QString> diskMode;
    std::optional<QString> machineName;

    // `arguments` is the whole list the process was started with, program path first.
    static CommandLine parse(const QStringList& arguments);

    // The argument right after the first one that equals `flag` exactly, whatever it holds;
    // nothing when no argument matches or the match is the last one.
    static std::optional<QString> valueAfter(const QString& flag, const QStringList& arguments);
    // The seconds to wait before the picture: 3 when the argument is missing, not a number or
    // not finite; 0 for a negative number.
    static double delay(const std::optional<QString>& argument);
    // The window content size of a "--size" value: its pieces between lower-case x's that are
    // finite numbers above 0, when there are exactly two of them; else 1180 x 780.
    static QSize windowSize(const std::optional<QString>& sizeValue);
};
