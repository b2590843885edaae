#pragma once

#include "engine/apps/Identity.h"
#include "engine/apps/Library.h"

#include <QList>
#include <QSet>
#include <QStringList>

namespace AppScanner {

// Assigns ~/Library entries to applications, one list of paths per identity in the order of
// `identities` (each in the order of assignment).
//
// First pass, entry by entry: an entry named exactly like an identifier scores 2000 plus the
// identifier's length in characters; one whose stem begins with the identifier (as written)
// and a dot, 1000 plus that length (identifiers of at least 3 labels only); one named like an
// application, 500 (never in "Containers" or "Group Containers"). The highest score wins, the
// earlier identity on a tie, and the entry leaves `items`.
//
// Second pass: in the folders of vendorFolders(), an entry named like an identity's maker word
// is a vendor folder, and each of its children that the identity owns (Identity::ownsNested)
// is assigned to it, unless `assignedNested` already holds that path; `assignedNested` receives
// every path assigned here. Vendor folders stay in `items`.
//
// An entry that holds a path `assignedNested` held when the call began is not assigned by the
// first pass: taking it whole would take what another application received inside it.
QList<QStringList> claim(const QList<Identity>& identities, QList<Item>& items, QSet<QString>& assignedNested);

// Every folder above the given paths (each of their parents, up to the root).
QSet<QString> foldersHolding(const QSet<QString>& paths);

} // namespace AppScanner
