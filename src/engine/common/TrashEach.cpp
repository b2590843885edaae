/*
 * Moves the whole list in one background step, then logs the outcomes and collects the moved paths
 * once that step has ended.
 */
#include "engine/common/TrashEach.h"

#include "engine/common/ActivityLog.h"
#include "engine/common/Background.h"

#include <QCoro/QCoroFuture>

namespace {
QFuture<FileActions::Report> trashLater(const QList<FileActions::Item>& items)
{
    // The closure holds its own copy of the items, so the step does not depend on the coroutine's
    // frame.
    return Background::run([items] { return FileActions::run(items); });
}
} // namespace

QCoro::Task<QSet<QString>> trashEach(QList<FileActions::Item> items)
{
    QFuture<FileActions::Report> moving = trashLater(items);
    const FileActions::Report report = co_await moving;
    QSet<QString> moved;
    for (const Outcome& outcome : report.outcomes) {
        ActivityLog::shared().add(QStringLiteral("    ") + outcome.line());
        if (outcome.kind == Outcome::Kind::trashed)
            moved.insert(outcome.path);
    }
    co_return moved;
}
