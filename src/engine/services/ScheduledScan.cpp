/*
 * Builds the property list for the weekly scan and keeps two things in step: that file in the home
 * folder and the system scheduler's job. Installing resolves the program's path, writes the file
 * and then schedules; removing goes the other way, unscheduling first and then deleting the file.
 * Each function returns a list with one outcome, and installing stops at the first step that
 * fails.
 */
#include "engine/services/ScheduledScan.h"

#include "engine/common/PathDisplay.h"
#include "platform/AtomicFile.h"
#include "platform/Executable.h"
#include "platform/Home.h"
#include "platform/WeeklySchedule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ScheduledScan {

namespace {

QString xmlEscaped(QString text)
{
    // The ampersand must go first: replaced last, it would also hit the entities made here,
    // turning "<" into "&amp;lt;". In this order "a<b&c" becomes "a&lt;b&amp;c".
    text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return text;
}

} // namespace

QString agentPath()
{
    return Platform::homeFolder() + QStringLiteral("/Library/LaunchAgents/com.vantrell.brimwick.weeklyscan.plist");
}

QByteArray agentText(const QString& executable)
{
    // The label repeats the file name in agentPath() without its extension. launchd counts
    // weekdays from Sunday as 0, so 1 is Monday; a change of day or hour here must also reach the
    // message installAgent() gives.
    const QStringList lines {
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"),
        QStringLiteral("<plist version=\"1.0\">"),
        QStringLiteral("<dict>"),
        QStringLiteral("    <key>Label</key><string>com.vantrell.brimwick.weeklyscan</string>"),
        QStringLiteral("    <key>ProgramArguments</key>"),
        QStringLiteral("    <array>"),
        QStringLiteral("        <string>") + xmlEscaped(executable) + QStringLiteral("</string>"),
        QStringLiteral("        <string>--scan-notify</string>"),
        QStringLiteral("    </array>"),
        QStringLiteral("    <key>StartCalendarInterval</key>"),
        QStringLiteral("    <dict>"),
        QStringLiteral("        <key>Weekday</key><integer>1</integer>"),
        QStringLiteral("        <key>Hour</key><integer>10</integer>"),
        QStringLiteral("        <key>Minute</key><integer>0</integer>"),
        QStringLiteral("    </dict>"),
        QStringLiteral("</dict>"),
        QStringLiteral("</plist>"),
    };
    return lines.join(QLatin1Char('\n')).toUtf8();
}

} // namespace ScheduledScan

namespace Engine {

QList<Outcome> installAgent()
{
    using Kind = Outcome::Kind;
    const std::optional<QString> executable = Platform::executablePath();
    // Checked before anything is written, as both the file and the job need the path.
    if (!executable)
        return {Outcome::command(Kind::failed, QStringLiteral("cannot resolve app executable path"))};
    const QString path = ScheduledScan::agentPath();
    // The LaunchAgents folder may not exist yet in this home folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString error = Platform::writeFileAtomically(path, ScheduledScan::agentText(*executable));
    if (!error.isEmpty())
        return {Outcome::command(Kind::failed, QStringLiteral("write LaunchAgent: ") + error)};
    if (const std::optional<Platform::ScheduleFailure> failure = Platform::scheduleWeeklyScan(*executable)) {
        // When the failure concerns a particular file, the outcome names that file; otherwise it
        // carries the reason alone.
        if (failure->file)
            return {Outcome::failed(*failure->file, QStringLiteral(" \u2014 ") + failure->reason)};
        return {Outcome::command(Kind::failed, failure->reason)};
    }
    return {Outcome::command(Kind::done, QStringLiteral("weekly scan scheduled \u2014 Mondays 10:00"))};
}

QList<Outcome> removeAgent()
{
    Platform::unscheduleWeeklyScan();
    QFile agent(ScheduledScan::agentPath());
    // remove() also returns false when there was no file to delete. Asking exists() afterwards
    // tells the cases apart: a file already gone counts as done, one still there as failed.
    if (!agent.remove() && agent.exists())
        return {Outcome::failed(agent.fileName(), QStringLiteral(" \u2014 ") + agent.errorString())};
    return {Outcome::command(Outcome::Kind::done, QStringLiteral("weekly scan disabled"))};
}

} // namespace Engine
