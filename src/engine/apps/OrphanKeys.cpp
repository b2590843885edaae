/*
 * Gives each key a rank, its place in code-point order, and fills lists that are all indexed by
 * it, then links each key to the shorter keys it extends.
 */
#include "engine/apps/OrphanKeys.h"

#include "engine/apps/Text.h"

#include <algorithm>

namespace AppScanner {

OrphanKeys::OrphanKeys(const KeyReasons& reasons)
{
    QList<std::pair<QString, std::optional<QString>>> ordered;
    ordered.reserve(reasons.size());
    for (auto reason = reasons.cbegin(); reason != reasons.cend(); ++reason)
        ordered.append({reason.key(), reason.value()});
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return Text::codePointLess(a.first, b.first); });
    keys_.reserve(ordered.size());
    reasons_.reserve(ordered.size());
    ranks_.reserve(ordered.size());
    for (auto& [key, reason] : ordered) {
        ranks_.insert(key, keys_.size());
        keys_.append(std::move(key));
        reasons_.append(std::move(reason));
    }
    ancestors_.resize(keys_.size());
    // A second pass, because ranks_ must hold all keys first: "com.foo.bar.helper" finds
    // "com.foo.bar" there and stores its rank.
    for (qsizetype rank = 0; rank < keys_.size(); ++rank) {
        Text::anyDotPrefix(keys_.at(rank), false, [this, rank](const QString& prefix) {
            if (const auto found = ranks_.constFind(prefix); found != ranks_.constEnd())
                ancestors_[rank].append(*found);
            // False keeps the walk going past a match, so longer ancestors are collected too.
            return false;
        });
    }
}

} // namespace AppScanner
