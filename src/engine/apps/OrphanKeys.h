#pragma once

#include "engine/apps/Library.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace AppScanner {

// The keys of the entries the orphan search looks at, made once from a whole ~/Library listing
// before the claims take entries out of it: each key once, in code-point order, with the keys
// among them that it extends. Grouping what the claims leave then needs neither sorting nor a
// search for ancestors.
class OrphanKeys {
public:
    // Only the entries mayBeOrphan() holds for count.
    explicit OrphanKeys(const QList<Item>& items);

    qsizetype size() const { return keys_.size(); }
    const QString& key(qsizetype rank) const { return keys_.at(rank); }
    // The key's place in code-point order; -1 for a key that no counted entry has.
    qsizetype rank(const QString& key) const { return ranks_.value(key, -1); }
    // The places of the keys that this one extends (it begins with them and a "."), shortest first.
    const QList<qsizetype>& ancestors(qsizetype rank) const { return ancestors_.at(rank); }

private:
    QStringList keys_;
    QHash<QString, qsizetype> ranks_;
    QList<QList<qsizetype>> ancestors_;
};

} // namespace AppScanner
