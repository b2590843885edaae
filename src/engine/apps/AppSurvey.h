#pragma once

#include "engine/apps/InstalledApp.h"
#include "engine/apps/LeftoverCandidate.h"
#include "engine/apps/SurveyContext.h"

#include <QList>
#include <QStringList>

// The result of one survey.
struct AppSurvey {
    struct App {
        InstalledApp app;
        QStringList files; // its ~/Library entries, ascending by code point
        // Those of `files` that its bundle identifier won (exactly or as a helper), ascending:
        // another installed copy with the same identifier would claim them as well.
        QStringList byIdentifier;
        bool operator==(const App&) const = default;
    };
    QList<App> apps; // in listing order
    // The gone applications' in the order of the history, then the orphans in ascending key order.
    QList<LeftoverCandidate> leftovers;
    QStringList skipped; // one "<id>: <reason>" line per orphan group held back

    bool operator==(const AppSurvey&) const = default;
};

namespace AppScanner {

// Lists the installed applications and the ~/Library entries, gives each application its
// entries, finds what the applications of the history that are gone left behind and the
// orphans among the rest, and rewrites the history with the applications installed now.
// Without Full Disk Access, "Containers" and "Group Containers" are not searched. Slow: never
// on the main thread. `context` answers what the system knows; a fresh one by default.
AppSurvey survey(bool fullDiskAccess);
AppSurvey survey(bool fullDiskAccess, SurveyContext& context);

} // namespace AppScanner
