#pragma once

#include "engine/apps/Orphans.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace AppScanner {

// The keys of the entries the orphan search looks at, made once from a whole ~/Library listing
// before the claims take entries out of it: each key once, in code-point order, with the keys
// among them that it extends and what the key alone says of it. Grouping and judging what the
// claims leave then needs no sorting, no search for ancestors and no second look at a key.
class OrphanKeys {
public:
    // The keys keyReasons() gave.
    explicit OrphanKeys(const KeyReasons& reasons);

    qsizetype size() const { return keys_.size(); }
    const QString& key(qsizetype rank) const { return keys_.at(rank); }
    // The key's place in code-point order; -1 for a key that no counted entry has.
    qsizetype rank(const QString& key) const { return ranks_.value(key, -1); }
    // What keyExclusion() said of the key.
    const std::optional<QString>& keyReason(qsizetype rank) const { return reasons_.at(rank); }
    // The places of the keys that this one extends (it begins with them and a "."), shortest first.
    const QList<qsizetype>& ancestors(qsizetype rank) const { return ancestors_.at(rank); }

private:
    QStringList keys_;
    QHash<QString, qsizetype> ranks_;
    QList<QList<qsizetype>> ancestors_;
    QList<std::optional<QString>> reasons_;
};

} // namespace AppScanner
