/*
 * Answers simple questions about scanned items and adds up their sizes.
 */
#include "engine/ai/AIItem.h"

QString AIItem::location() const
{
    return paths.isEmpty() ? QString() : paths.first();
}

bool AIItem::canBeTicked() const
{
    return !unreadableStore || ollamaDir.has_value();
}

qint64 AIToolUsage::bytes() const
{
    qint64 total = 0;
    for (const AIItem& item : items)
        total += item.bytes;
    // Items of 5 and 4 bytes sharing 2 give 7, since the shared blobs exist once on disk.
    return total - sharedBytes;
}

qint64 AIToolUsage::bytes(AIKind kind) const
{
    qint64 total = 0;
    for (const AIItem& item : items) {
        if (item.kind == kind)
            total += item.bytes;
    }
    return kind == AIKind::models ? total - sharedBytes : total;
}
