/*
 * Moves items to the Trash one by one on the background pool, logging each result before the next
 * move starts.
 */
#include "engine/clean/TrashEach.h"

#include "engine/ActivityLog.h"
#include "engine/Background.h"
#include "engine/clean/Engine.h"
#include "engine/clean/ProjectScan.h"

#include <QCoro/QCoroFuture>

namespace {
QFuture<QString> trashLater(const TrashItem& item)
{
    // The step holds its own copy of the item. Its check, when there is one, runs just before the
    // move, so a change made while earlier items were moving still counts.
    return Background::run([item] {
        if (item.stillShown && !item.stillShown())
            return QStringLiteral("[fail] ") + Engine::displayPath(item.path) + QStringLiteral(" — changed since the scan");
        return Engine::trashFile(item.path);
    });
}
} // namespace

QCoro::Task<QSet<QString>> trashEach(QList<TrashItem> items)
{
    QSet<QString> moved;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const TrashItem item = items.at(i);
        QFuture<QString> moving = trashLater(item);
        const QString line = co_await moving;
        ActivityLog::shared().add(QStringLiteral("    ") + line);
        // The line's prefix decides: a `[fail]` line is logged but its path is left out of the
        // result.
        if (line.startsWith(QLatin1String("[trash]")))
            moved.insert(item.path);
    }
    co_return moved;
}
