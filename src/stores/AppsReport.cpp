/*
 * Turns the result of an applications scan into lines of text. Applications and leftovers each get
 * a heading with their count and total size, then one row per item with indented lines beneath it.
 * An application that AppsStore::refusal turns down lists its library paths there. The others go
 * through planUninstall, and their targets, like those built from the leftovers, end in addDryRun,
 * which asks the removal code itself what it would do. The entries left out of the leftovers close
 * the report.
 */
#include "stores/AppsReport.h"

#include "engine/apps/Removal.h"
#include "engine/apps/Text.h"
#include "engine/clean/Engine.h"
#include "engine/common/PathDisplay.h"
#include "engine/common/Format.h"
#include "stores/AppsStore.h"
#include "stores/UninstallPlan.h"

namespace AppsReport {

namespace {

using AppScanner::Text::visible;

const QString kIndent = QStringLiteral("    ");

// A path as the report shows it: the home folder as "~", every control and format character
// escaped.
QString shownPath(const QString& path)
{
    return Engine::displayPath(visible(path));
}

// Appends one indented line per outcome that AppScanner::remove gives for the target.
void addDryRun(QStringList& lines, const RemovalTarget& target)
{
    // The argument true makes this a dry run. Each outcome is taken by value because its path may
    // be rewritten below.
    for (Outcome outcome : AppScanner::remove(target, true, AppScanner::Roots::current()).outcomes) {
        if (outcome.kind == Outcome::Kind::trashed) {
            lines.append(kIndent + QStringLiteral("[dry run] would move to Trash: ") + shownPath(outcome.path));
        } else {
            // Escaped before line() words the outcome, so the path it finds there is already fit
            // to print.
            outcome.path = visible(outcome.path);
            lines.append(kIndent + outcome.line());
        }
    }
}

} // namespace

QStringList lines(const QList<AppInfo>& apps, const QList<AppLeftover>& leftovers, bool fullDiskAccess,
                  const QStringList& skipped, const QDateTime& now)
{
    qint64 appBytes = 0;
    for (const AppInfo& app : apps)
        appBytes += app.bytes;
    qint64 leftoverBytes = 0;
    for (const AppLeftover& leftover : leftovers)
        leftoverBytes += leftover.bytes;

    QStringList report;
    report.append(QStringLiteral("== Applications: %1, %2 (Full Disk Access: %3)")
                      .arg(QString::number(apps.size()), Format::bytes(appBytes),
                           fullDiskAccess ? QStringLiteral("true") : QStringLiteral("false")));
    for (const AppInfo& app : apps) {
        // The row splits the size into bundle and library, while the heading above sums the bytes
        // of each application.
        report.append(visible(app.name) + QStringLiteral(" | ") + visible(app.bundleID) + QStringLiteral(" | v")
                      + visible(app.version) + QStringLiteral(" | bundle ") + Format::bytes(app.bundleBytes)
                      + QStringLiteral(" + library ") + Format::bytes(app.libraryBytes));
        // A refused application gets no dry run, since the store would not offer to remove it; its
        // library paths are listed as they were found.
        if (const std::optional<QString> reason = AppsStore::refusal(app)) {
            report.append(kIndent + QStringLiteral("refused: ") + *reason); // its names already escaped
            for (const QString& path : app.libraryPaths)
                report.append(kIndent + QStringLiteral("library: ") + shownPath(path));
            continue;
        }
        // What uninstalling this application alone would move: entries it shares with another
        // copy of its identifier stay.
        addDryRun(report, planUninstall({app}, apps).targets.first());
    }

    report.append(
        QStringLiteral("== Leftovers: %1, %2").arg(QString::number(leftovers.size()), Format::bytes(leftoverBytes)));
    for (const AppLeftover& leftover : leftovers) {
        const QString seen = leftover.lastSeen
            ? QStringLiteral("last seen installed ") + Format::ago(*leftover.lastSeen, now)
            : QStringLiteral("no matching app installed");
        report.append(visible(leftover.name) + QStringLiteral(" | ") + seen + QStringLiteral(" | ")
                      + Format::bytes(leftover.bytes));
        // The empty second field, the bundle path, marks the target as leftovers with no
        // application to move.
        addDryRun(report, {leftover.name, std::nullopt, leftover.paths, leftover.bytes, leftover.scanned, {}, {}});
    }

    report.append(QStringLiteral("== Left out of leftovers: %1").arg(skipped.size()));
    for (const QString& entry : skipped)
        report.append(kIndent + visible(entry));
    return report;
}

} // namespace AppsReport
