/*
 * Moves items to the Trash one at a time, each on the background pool while the coroutine waits,
 * and logs a line for each. A failure does not stop the items after it; its path is just absent
 * from the returned set.
 */
#include "engine/TrashEach.h"

#include "engine/ActivityLog.h"
#include "engine/Background.h"
#include "engine/Engine.h"
#include "engine/ProjectScan.h"

#include <QCoro/QCoroFuture>

namespace {
// Started outside the coroutine and awaited as a named future: g++ 12 mishandles lambdas and
// temporaries inside co_await expressions.
QFuture<QString> trashLater(const TrashItem& item)
{
    return Background::run([item] {
        // Asked on the pool right before the move, so a change made while earlier items were being
        // moved still counts.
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
        if (line.startsWith(QLatin1String("[trash]")))
            moved.insert(item.path);
    }
    co_return moved;
}
