#pragma once

#include "engine/apps/Identity.h"
#include "engine/apps/Library.h"
#include "engine/apps/Removable.h"

#include <QList>
#include <QSet>
#include <QStringList>

namespace AppScanner {

// What one identity received.
struct Claimed {
    QStringList paths; // in the order of assignment
    // Those of `paths` that the bundle identifier won, exactly or as a helper: what another
    // installed copy with the same identifier would have received as well.
    QStringList byIdentifier;

    bool operator==(const Claimed&) const = default;
};

// Assigns ~/Library entries to applications, one Claimed per identity in the order of
// `identities`. `items` are as listLibrary() gives them: the folders they were listed from
// lie in the real ~/Library.
//
// Vendor pass, first: in the folders of vendorFolders(), an entry named like an identity's maker
// word is a vendor folder, and each of its children that the identity owns
// (Identity::ownsNested) is assigned to it, unless `assignedNested` already holds that path;
// `assignedNested` receives every path assigned here. Each vendor folder is listed once; one
// that is a link only when `library` finds where it leads inside ~/Library.
//
// Then, entry by entry: an entry named exactly like an identifier scores 2000 plus the
// identifier's length in characters; one whose stem begins with the identifier (as written)
// and a dot, 1000 plus that length (identifiers of at least 3 labels only); one named like an
// application, 500 (never in "Containers" or "Group Containers"). The highest score wins, the
// earlier identity on a tie, and the entry leaves `items`, except an entry that holds a path
// `assignedNested` held when the call began or that the vendor pass gave another identity:
// taking it whole would take what another application received inside it. An entry holding
// only the winner's own children goes whole, and those children are no longer listed apart.
// Vendor folders that nobody took whole stay in `items`. Each list holds the entries of the
// second step first, then the children.
QList<Claimed> claim(const QList<Identity>& identities, QList<Item>& items, QSet<QString>& assignedNested,
                     const LibraryPlace& library);

// Every folder above the given paths (each of their parents, up to the root).
QSet<QString> foldersHolding(const QSet<QString>& paths);

} // namespace AppScanner
