#include "engine/clean/TrashEach.h"

#include "engine/ActivityLog.h"
#include "engine/Background.h"
#include "engine/clean/ProjectScan.h"

#include <QCoro/QCoroFuture>

namespace {
QFuture<QString> trashLater(const QString& path)
{
    return Background::run([path] { return Engine::trashFile(path); });
}
} // namespace

QCoro::Task<QSet<QString>> trashEach(QStringList paths)
{
    QSet<QString> moved;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString path = paths.at(i);
        QFuture<QString> moving = trashLater(path);
        const QString line = co_await moving;
        ActivityLog::shared().add(QStringLiteral("    ") + line);
        if (line.startsWith(QLatin1String("[trash]")))
            moved.insert(path);
    }
    co_return moved;
}
