#include "engine/apps/OrphanKeys.h"

#include "engine/apps/Orphans.h"
#include "engine/apps/Text.h"

#include <algorithm>

namespace AppScanner {

OrphanKeys::OrphanKeys(const QList<Item>& items)
{
    for (const Item& item : items) {
        if (mayBeOrphan(item))
            keys_.append(item.key);
    }
    std::sort(keys_.begin(), keys_.end(), Text::codePointLess);
    keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
    ranks_.reserve(keys_.size());
    for (qsizetype rank = 0; rank < keys_.size(); ++rank)
        ranks_.insert(keys_.at(rank), rank);
    ancestors_.resize(keys_.size());
    for (qsizetype rank = 0; rank < keys_.size(); ++rank) {
        Text::anyDotPrefix(keys_.at(rank), false, [this, rank](const QString& prefix) {
            if (const auto found = ranks_.constFind(prefix); found != ranks_.constEnd())
                ancestors_[rank].append(*found);
            return false;
        });
    }
}

} // namespace AppScanner
