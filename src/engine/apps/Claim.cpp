#include "engine/apps/Claim.h"

#include "engine/apps/Text.h"
#include "engine/common/Background.h"
#include "platform/FolderEntries.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace AppScanner {

namespace {

// The identities by what the first pass compares, each key leading to the earliest identity
// that has it: a later one with the same key could only tie, and ties go to the earlier.
struct Indexes {
    struct ByKey {
        qsizetype exact = -1; // the identity whose lower-cased identifier is the key
        qsizetype name = -1; // the identity that has the key among its names
    };
    QHash<QString, ByKey> byKey;
    QHash<QString, qsizetype> byHelperID; // identifier as written, of identities that can own helpers
    qsizetype shortestHelperID = std::numeric_limits<qsizetype>::max();
    qsizetype longestHelperID = 0;
    QList<qsizetype> lengths; // each identity's lower-cased identifier in characters

    explicit Indexes(const QList<Identity>& identities)
    {
        const auto earliest = [](qsizetype& slot, qsizetype at) {
            if (slot < 0)
                slot = at;
        };
        lengths.reserve(identities.size());
        for (qsizetype at = 0; at < identities.size(); ++at) {
            const Identity& identity = identities.at(at);
            lengths.append(Text::characterCount(identity.bundleID));
            if (!identity.bundleID.isEmpty()) {
                earliest(byKey[identity.bundleID].exact, at);
                if (identity.canOwnHelpers && !byHelperID.contains(identity.exactID)) {
                    byHelperID.insert(identity.exactID, at);
                    shortestHelperID = std::min(shortestHelperID, identity.exactID.size());
                    longestHelperID = std::max(longestHelperID, identity.exactID.size());
                }
            }
            for (const QString& name : identity.names)
                earliest(byKey[name].name, at);
        }
    }
};

class Best {
public:
    void offer(qsizetype identity, qsizetype score)
    {
        if (score > score_ || (score == score_ && identity < winner_)) {
            score_ = score;
            winner_ = identity;
        }
    }
    // The winning identity; -1 when nothing scored.
    qsizetype winner() const { return winner_; }
    qsizetype score() const { return score_; }

private:
    qsizetype score_ = 0;
    qsizetype winner_ = -1;
};

// Scores of 1000 and more are won by the identifier: exactly (2000 + length) or as a helper.
constexpr qsizetype kIdentifierScore = 1000;

Best firstPassWinner(const Item& item, const Indexes& indexes)
{
    Best best;
    if (const auto found = indexes.byKey.constFind(item.key); found != indexes.byKey.constEnd()) {
        if (found->exact >= 0)
            best.offer(found->exact, 2000 + indexes.lengths.at(found->exact));
        if (found->name >= 0 && !protectedFolders().contains(item.folder))
            best.offer(found->name, 500);
    }
    // Only the beginnings that a "." follows can be an identifier the stem extends; those of no
    // identifier's length need no looking up.
    for (qsizetype dot = item.stem.indexOf(QLatin1Char('.'), indexes.shortestHelperID);
         dot >= 0 && dot <= indexes.longestHelperID; dot = item.stem.indexOf(QLatin1Char('.'), dot + 1)) {
        const auto found = indexes.byHelperID.constFind(QString::fromRawData(item.stem.constData(), dot));
        if (found != indexes.byHelperID.constEnd())
            best.offer(*found, kIdentifierScore + indexes.lengths.at(*found));
    }
    return best;
}

// The entries of a folder, hidden ones left out: each name with the form NestedNames compares.
// Only a folder, or a link to one, can be listed; anything else has no children.
QList<std::pair<QString, QString>> childrenOf(const QString& path)
{
    QList<std::pair<QString, QString>> children;
    for (const Platform::FolderEntry& entry : Platform::folderEntries(path).value_or(QList<Platform::FolderEntry>())) {
        if (!entry.name.startsWith(QLatin1Char('.')))
            children.append({entry.name, NestedNames::folded(entry.name)});
    }
    return children;
}

} // namespace

QSet<QString> foldersHolding(const QSet<QString>& paths)
{
    QSet<QString> folders;
    for (const QString& path : paths) {
        for (qsizetype slash = path.lastIndexOf(QLatin1Char('/')); slash > 0;
             slash = path.lastIndexOf(QLatin1Char('/'), slash - 1)) {
            const QString folder = path.left(slash);
            if (folders.contains(folder))
                break; // its own parents are in already
            folders.insert(folder);
        }
    }
    return folders;
}

namespace {

// The vendor pass: the children of the vendor folders among `items` that each identity owns,
// every folder listed once and only when it really lies in ~/Library.
struct Nested {
    QList<QStringList> paths; // per identity, in the order of assignment
    // By the index in `items` of a vendor folder: the identities that received its children.
    QHash<qsizetype, QSet<qsizetype>> ownersInside;
};

Nested vendorPass(const QList<Identity>& identities, const QList<Item>& items, QSet<QString>& assignedNested,
                  const LibraryPlace& library)
{
    Nested nested {QList<QStringList>(identities.size()), {}};
    QSet<QString> vendors;
    for (const Identity& identity : identities)
        vendors.unite(identity.vendors);
    QHash<QString, QList<qsizetype>> vendorFolderItems; // by key, in list order
    for (qsizetype at = 0; at < items.size() && !vendors.isEmpty(); ++at) {
        const Item& item = items.at(at);
        if (vendors.contains(item.key) && vendorFolders().contains(item.folder))
            vendorFolderItems[item.key].append(at);
    }
    // Every vendor folder is listed once, several at once: listing is most of the time here. A
    // folder linked out of ~/Library gives nothing: a removal would refuse all it holds. Only a
    // link needs resolving: the folder it was listed from was judged with the listing.
    QList<qsizetype> listed;
    for (const QList<qsizetype>& folders : std::as_const(vendorFolderItems))
        listed += folders;
    const QList<QList<std::pair<QString, QString>>> listings
        = Background::mapped(listed, [&items, &library](qsizetype folder) {
              const QString& path = items.at(folder).path;
              const Platform::PathKind kind = Platform::pathKind(path);
              if (kind == Platform::PathKind::folder
                  || (kind == Platform::PathKind::link && library.holdsRemovable(path)))
                  return childrenOf(path);
              return QList<std::pair<QString, QString>>();
          });
    QHash<qsizetype, qsizetype> listingOf;
    for (qsizetype at = 0; at < listed.size(); ++at)
        listingOf.insert(listed.at(at), at);
    for (qsizetype at = 0; at < identities.size(); ++at) {
        const Identity& identity = identities.at(at);
        QList<qsizetype> folders;
        for (const QString& vendor : identity.vendors)
            folders += vendorFolderItems.value(vendor);
        if (folders.isEmpty())
            continue;
        std::sort(folders.begin(), folders.end());
        folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
        const NestedNames names(identity);
        for (const qsizetype folder : folders) {
            const Item& item = items.at(folder);
            for (const auto& [child, folded] : listings.at(listingOf.value(folder))) {
                if (!names.owns(folded, item.key))
                    continue;
                const QString path = item.path + QLatin1Char('/') + child;
                if (!assignedNested.contains(path)) {
                    assignedNested.insert(path);
                    nested.paths[at].append(path);
                    nested.ownersInside[folder].insert(at);
                }
            }
        }
    }
    return nested;
}

} // namespace

QList<Claimed> claim(const QList<Identity>& identities, QList<Item>& items, QSet<QString>& assignedNested,
                     const LibraryPlace& library)
{
    QList<Claimed> claimed(identities.size());
    const QSet<QString> holdingBefore = foldersHolding(assignedNested);
    // The vendor pass runs before any entry leaves the list: a folder that a name would win
    // whole may hold what another application owns.
    Nested nested = vendorPass(identities, items, assignedNested, library);

    const Indexes indexes(identities);
    // What stays is moved down in the list it is in: a new list for it would be megabytes of
    // fresh memory, and touching fresh pages cost more than the claim itself.
    qsizetype kept = 0;
    for (qsizetype at = 0; at < items.size(); ++at) {
        Item& item = items[at];
        const Best best = firstPassWinner(item, indexes);
        const qsizetype winner = best.winner();
        // Asked only of a winner: most entries win nothing, and their paths need no hashing.
        bool taken = winner >= 0 && !holdingBefore.contains(item.path);
        if (taken) {
            const auto inside = nested.ownersInside.constFind(at);
            if (inside != nested.ownersInside.constEnd()) {
                // A folder holding what another application received is not anyone's whole;
                // one holding only the winner's own goes whole, its children with it.
                taken = *inside == QSet<qsizetype> {winner};
                if (taken) {
                    const QString prefix = item.path + QLatin1Char('/');
                    nested.paths[winner].removeIf(
                        [&](const QString& path) { return path.startsWith(prefix) && assignedNested.remove(path); });
                }
            }
        }
        if (taken) {
            claimed[winner].paths.append(item.path);
            if (best.score() >= kIdentifierScore)
                claimed[winner].byIdentifier.append(item.path);
        } else {
            if (kept != at)
                items[kept] = std::move(item);
            ++kept;
        }
    }
    items.erase(items.begin() + kept, items.end());
    for (qsizetype at = 0; at < identities.size(); ++at)
        claimed[at].paths += nested.paths.at(at);
    return claimed;
}

} // namespace AppScanner
