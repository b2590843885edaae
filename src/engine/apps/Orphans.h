#pragma once

#include "engine/apps/InstalledApp.h"
#include "engine/apps/LeftoverCandidate.h"
#include "engine/apps/Library.h"
#include "engine/apps/SurveyContext.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// ~/Library entries named like bundle identifiers that no application claimed and no known
// application or tool accounts for.
namespace AppScanner {

// The folders in which orphans are looked for.
const QSet<QString>& orphanFolders();
// The labels a reverse-DNS name may begin with.
const QSet<QString>& topLevelLabels();
// Labels that mark a tool, a software kit or a library's cache.
const QSet<QString>& toolParts();
// Key prefixes never offered: system, developer-tool and common library namespaces.
const QStringList& neverOrphans();

// At least 3 labels, none empty, the first one of topLevelLabels(), each made only of letters,
// numbers, "-" and "_".
bool isReverseDNS(const QString& text);
// The first two labels joined by "." (empty labels ignored); a one-label text gives itself.
QString vendor(const QString& identifier);

// Whether the entry is looked at by the orphan search: it lies in one of its folders and is
// named like an identifier.
bool mayBeOrphan(const Item& item);

struct Orphans {
    QList<LeftoverCandidate> found;
    QStringList skipped; // "<id>: <reason>"
};

// The applications the orphan search knows: the installed and the running ones' lower-cased
// identifiers, and their vendors.
struct KnownApps {
    QSet<QString> ids;
    QSet<QString> vendors;
};
KnownApps knownApps(const QList<InstalledApp>& installed, const SurveyContext& context);

class OrphanKeys;

// What keyExclusion() says of the key of each entry that mayBeOrphan() holds for.
using KeyReasons = QHash<QString, std::optional<QString>>;
KeyReasons keyReasons(const QList<Item>& items, const KnownApps& known);

// Groups the unclaimed entries of the orphan folders by key (a key folds into its shortest
// ancestor key that has entries of its own) and, in ascending key order, offers each group or
// holds it back with the first reason orphanExclusion() gives. `keys` was made from a listing
// that held every entry of `items`.
Orphans findOrphans(const QList<Item>& items, const OrphanKeys& keys, const SurveyContext& context);
Orphans findOrphans(const QList<Item>& items, const QList<InstalledApp>& installed, const SurveyContext& context);

// Why a group is held back, tested in this order: a never-offered prefix, a tool label, the
// vendor of a known application, a helper of one (the key is a known identifier or extends one),
// an application the system knows under the id or a prefix of it of at least 3 labels, a change
// in the last 3 days (a date in the future counts). Nothing when the group is offered.
std::optional<QString> orphanExclusion(const QString& key, const QString& id, const QStringList& paths,
                                       const KnownApps& known, const SurveyContext& context);
// The first four of those reasons: the ones that look only at the key.
std::optional<QString> keyExclusion(const QString& key, const KnownApps& known);

// The paths among `candidates` (entries mayBeOrphan() holds for) whose dates the orphan search
// may ask for, whatever the claims take: those whose key, or a key among the candidates' that it
// extends, the reasons that look only at the key do not hold back.
QStringList pathsToDate(const QList<Item>& candidates, const KeyReasons& reasons);

} // namespace AppScanner
