#include "engine/common/TrashEach.h"

#include "engine/common/ActivityLog.h"
#include "engine/common/Background.h"
#include "engine/clean/Engine.h"

#include <QCoro/QCoroFuture>

namespace {
QFuture<Outcome> trashLater(const TrashItem& item)
{
    return Background::run([item] {
        if (item.stillShown && !item.stillShown())
            return Outcome::failed(item.path, QStringLiteral(" — changed since the scan"));
        return Engine::trashFile(item.path);
    });
}
} // namespace

QCoro::Task<QSet<QString>> trashEach(QList<TrashItem> items)
{
    QSet<QString> moved;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const TrashItem item = items.at(i);
        QFuture<Outcome> moving = trashLater(item);
        const Outcome outcome = co_await moving;
        ActivityLog::shared().add(QStringLiteral("    ") + outcome.line());
        if (outcome.kind == Outcome::Kind::trashed)
            moved.insert(item.path);
    }
    co_return moved;
}
