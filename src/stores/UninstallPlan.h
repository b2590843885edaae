#pragma once

#include "engine/apps/AppInfo.h"
#include "engine/apps/Removal.h"

#include <QList>
#include <QStringList>

// What uninstalling some applications moves. Two installed copies whose bundle identifiers are
// equal ignoring case share the entries those identifiers won (the copy listed first holds
// them): they move only when every copy goes, after every copy's bundle; otherwise they stay,
// and neither the counts nor the sizes include them.
struct UninstallPlan {
    QList<RemovalTarget> targets; // one per chosen application, in their order
    qint64 files = 0; // ~/Library paths that move
    qint64 bytes = 0; // bundles and files that move, as the scan measured them
    // One paragraph per application whose shared entries stay, naming the copy that keeps them.
    QStringList staying;
};

// `chosen`: the applications to uninstall; `installed`: every listed application.
UninstallPlan planUninstall(const QList<AppInfo>& chosen, const QList<AppInfo>& installed);
