#include "platform/WeeklySchedule.h"

#include "platform/ToolRunner.h"
#include "platform/AtomicFile.h"
#include "platform/Home.h"

#include <QDir>
#include <QFile>

// A systemd user timer and the one-shot service it starts, in the user's own unit folder.
namespace Platform {

namespace {

const QString kServiceName = QStringLiteral("com.vantrell.brimwick.weeklyscan.service");
const QString kTimerName = QStringLiteral("com.vantrell.brimwick.weeklyscan.timer");

QString unitFolder()
{
    return configFolder() + QStringLiteral("/systemd/user");
}

// systemd refuses a program path holding a quote or a backslash and reads "$" in it as
// itself, but takes any argument. So the job starts /usr/bin/env with the program as its
// argument, written in the unit's quoting: inside double quotes a backslash and a double quote
// take a backslash before them, and "%" and "$" are doubled so that systemd passes them on
// rather than reading a specifier or a variable.
QString unitArgument(const QString& word)
{
    QString quoted;
    for (const QChar c : word) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            quoted += QLatin1Char('\\');
        else if (c == QLatin1Char('%') || c == QLatin1Char('$'))
            quoted += c;
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray serviceText(const QString& executable)
{
    return QStringLiteral("[Unit]\n"
                          "Description=Brimwick weekly scan\n"
                          "\n"
                          "[Service]\n"
                          "Type=oneshot\n"
                          "ExecStart=/usr/bin/env %1 --scan-notify\n")
        .arg(unitArgument(executable))
        .toUtf8();
}

QByteArray timerText()
{
    return QByteArrayLiteral("[Unit]\n"
                             "Description=Brimwick weekly scan\n"
                             "\n"
                             "[Timer]\n"
                             "OnCalendar=Mon *-*-* 10:00:00\n"
                             "\n"
                             "[Install]\n"
                             "WantedBy=timers.target\n");
}

ToolResult systemctl(const QStringList& arguments)
{
    return runTool(QStringList {QStringLiteral("systemctl"), QStringLiteral("--user")} + arguments);
}

} // namespace

std::optional<ScheduleFailure> scheduleWeeklyScan(const QString& executable)
{
    const QString folder = unitFolder();
    QDir().mkpath(folder);
    const std::pair<QString, QByteArray> units[] = {
        {folder + QLatin1Char('/') + kServiceName, serviceText(executable)},
        {folder + QLatin1Char('/') + kTimerName, timerText()},
    };
    for (const auto& [path, text] : units) {
        const QString error = writeFileAtomically(path, text);
        if (!error.isEmpty())
            return ScheduleFailure {path, error};
    }
    systemctl({QStringLiteral("daemon-reload")});
    const ToolResult enabled = systemctl({QStringLiteral("enable"), QStringLiteral("--now"), kTimerName});
    if (enabled.status != 0)
        return ScheduleFailure {std::nullopt, QStringLiteral("systemctl --user enable: ") + enabled.output.trimmed()};
    return std::nullopt;
}

void unscheduleWeeklyScan()
{
    systemctl({QStringLiteral("disable"), QStringLiteral("--now"), kTimerName});
    const QString folder = unitFolder();
    QFile::remove(folder + QLatin1Char('/') + kServiceName);
    QFile::remove(folder + QLatin1Char('/') + kTimerName);
    systemctl({QStringLiteral("daemon-reload")});
}

} // namespace Platform
