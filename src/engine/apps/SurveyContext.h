#pragma once

#include "engine/apps/InstalledApp.h"
#include "engine/apps/Roots.h"
#include "platform/ApplicationLookup.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

namespace AppScanner {

// What one survey asks the system beside the folders it lists: which applications run, where
// the application registry knows an application, and the time. The running applications are
// read on the first question and the registry is indexed on its first question, so a survey
// sees one state of the system and asks nothing when it has nothing to ask. The questions may
// come from several threads at once.
class SurveyContext {
public:
    explicit SurveyContext(Roots roots = Roots::current(), QDateTime now = QDateTime::currentDateTimeUtc());

    const Roots& roots() const { return roots_; }
    const QDateTime& now() const { return now_; }

    // The identifiers of the running applications, ours among them.
    const QStringList& runningIDs() const;

    // The bundles the survey has read: the registry takes their identifiers from here instead
    // of reading them again. Before the first question, from one thread.
    void rememberBundles(const QList<InstalledApp>& apps);

    // Whether the system knows an application with this identifier outside a Trash: one runs
    // with it, or the registry finds one that is not in a Trash. False for an empty identifier.
    bool isInstalledAnywhere(const QString& bundleID) const;

    // Modification times read ahead, while the claims run, by path (nothing for a path that
    // could not be read). Given from one thread before the first question about a date.
    void rememberModifiedTimes(QHash<QString, std::optional<qint64>> times);

    // The path's modification time in nanoseconds since the epoch: as read ahead, or from the
    // disk for a path that was not.
    std::optional<qint64> modifiedNanoseconds(const QString& path) const;

private:
    Roots roots_;
    QDateTime now_;
    QHash<QString, QString> knownIdentifiers_; // by bundle path
    QHash<QString, std::optional<qint64>> modifiedTimes_;
    mutable std::once_flag runningRead_;
    mutable QStringList running_;
    mutable QSet<QString> runningSet_;
    mutable std::once_flag lookupMade_;
    mutable std::unique_ptr<Platform::ApplicationLookup> lookup_;
};

// Whether an application with this identifier runs now. False for an empty identifier, without
// asking the system.
bool isRunning(const QString& bundleID);

} // namespace AppScanner
