#pragma once

#include "engine/apps/Library.h"
#include "engine/apps/Orphans.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace AppScanner {

// The keys of the entries the orphan search looks at, made once from a whole ~/Library listing
// before the claims take entries out of it: each key once, in code-point order, with the keys
// among them that it extends and the reason that holds it back by the key alone. Grouping and
// judging what the claims leave then needs no sorting, no search for ancestors and no second
// look at the key.
class OrphanKeys {
public:
    // Only the entries mayBeOrphan() holds for count; `reasons` is what keyReasons() gave for them.
    OrphanKeys(const QList<Item>& items, const KeyReasons& reasons);

    qsizetype size() const { return keys_.size(); }
    const QString& key(qsizetype rank) const { return keys_.at(rank); }
    // The key's place in code-point order; -1 for a key that no counted entry has.
    qsizetype rank(const QString& key) const { return ranks_.value(key, -1); }
    // The places of the keys that this one extends (it begins with them and a "."), shortest first.
    const QList<qsizetype>& ancestors(qsizetype rank) const { return ancestors_.at(rank); }
    // What keyExclusion() says of the key.
    const std::optional<QString>& keyReason(qsizetype rank) const { return keyReasons_.at(rank); }

private:
    QStringList keys_;
    QHash<QString, qsizetype> ranks_;
    QList<QList<qsizetype>> ancestors_;
    QList<std::optional<QString>> keyReasons_;
};

} // namespace AppScanner
