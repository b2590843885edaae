/*
 * Adds up the measured size of the tasks in the cleanup catalog, reads the free disk space, turns
 * both numbers into one sentence and hands it to the desktop as a notification.
 */
#include "engine/services/HeadlessScan.h"

#include "engine/clean/CatalogProbes.h"
#include "engine/common/Format.h"
#include "engine/clean/Engine.h"
#include "models/Catalog.h"
#include "platform/Notifications.h"

namespace HeadlessScan {

namespace {
const QString kTitle = QStringLiteral("Brimwick weekly scan");
} // namespace

int runAndExit()
{
    // Every tier counts: the notification tells what a clean could free, not what is safe.
    qint64 junk = 0;
    for (const CleanupTask& task : Catalog::build(Engine::catalogProbes()))
        junk += Engine::scanSize(task);
    notify(body(junk, Engine::freeDiskSpace()));
    return 0;
}

QString body(qint64 junk, qint64 free)
{
    const QString freeText = Format::bytes(free);
    // A total of zero or below takes the clean wording, so a junk figure appears only when it is
    // positive.
    if (junk <= 0)
        return QStringLiteral("All clean \u2014 ") + freeText + QStringLiteral(" free.");
    return Format::bytes(junk) + QStringLiteral(" of junk piled up \u00b7 ") + freeText
        + QStringLiteral(" free. Time to clean!");
}

void notify(const QString& text)
{
    // The tool runs only when the first call returns false.
    if (!Platform::postNotification(kTitle, text))
        Platform::postNotificationWithTool(kTitle, text);
}

} // namespace HeadlessScan
