/*
 * Turns the chosen applications into removal targets with totals. For each one it looks up the
 * other installed copies with the same identifier and checks whether they are all chosen too. If
 * so, the shared files are listed apart in the target; if one stays, they are left out and a
 * notice names it.
 */
#include "stores/UninstallPlan.h"

#include "engine/apps/Text.h"
#include "engine/common/PathDisplay.h"

#include <QSet>

#include <algorithm>

namespace {

// The other listed applications whose identifier equals the application's ignoring case.
QList<const AppInfo*> copiesOf(const AppInfo& app, const QList<AppInfo>& installed)
{
    // Pointers into `installed`, valid only while that list is unchanged.
    QList<const AppInfo*> copies;
    // Without this, applications lacking an identifier would all count as copies of each other.
    if (app.bundleID.isEmpty())
        return copies;
    const QString id = app.bundleID.toLower();
    for (const AppInfo& other : installed) {
        if (other.path != app.path && other.bundleID.toLower() == id)
            copies.append(&other);
    }
    return copies;
}

} // namespace

UninstallPlan planUninstall(const QList<AppInfo>& chosen, const QList<AppInfo>& installed)
{
    QSet<QString> going;
    for (const AppInfo& app : chosen)
        going.insert(app.path);
    UninstallPlan plan;
    for (const AppInfo& app : chosen) {
        RemovalTarget target {app.name, app.path, app.libraryPaths, app.bytes, app.scanned, {}, {}};
        const QList<const AppInfo*> copies = copiesOf(app, installed);
        if (!copies.isEmpty() && !app.identifierPaths.isEmpty()) {
            const QSet<QString> shared(app.identifierPaths.begin(), app.identifierPaths.end());
            target.files.removeIf([&shared](const QString& path) { return shared.contains(path); });
            const auto staying = std::find_if(copies.cbegin(), copies.cend(),
                                              [&going](const AppInfo* copy) { return !going.contains(copy->path); });
            if (staying == copies.cend()) {
                // Their size stays in target.bytes, and plan.files counts them through
                // sharedFiles.
                target.sharedFiles = app.identifierPaths;
                for (const AppInfo* copy : copies)
                    target.sharedWith.append(copy->path);
            } else {
                // With app.bytes at 500 and 120 recorded for the shared paths, 380 remain.
                target.bytes -= AppScanner::recordedBytes(app.scanned, app.identifierPaths);
                plan.staying.append(QStringLiteral("Its files in ~/Library stay: ")
                                    + AppScanner::Text::visible((*staying)->name) + QStringLiteral(" (")
                                    + Engine::displayPath(AppScanner::Text::visible((*staying)->path))
                                    + QStringLiteral(") uses the same identifier."));
            }
        }
        // Counted before the move below, which gives up the target's lists.
        plan.files += target.files.size() + target.sharedFiles.size();
        plan.bytes += target.bytes;
        plan.targets.append(std::move(target));
    }
    return plan;
}
