#include "engine/projects/CloudDestination.h"

#include "app/Settings.h"
#include "platform/Home.h"

#include <QDir>
#include <QFileInfo>

namespace Engine {

QList<CloudDestination> cloudDestinations()
{
    const QString home = Platform::homeFolder();
    QList<CloudDestination> result;
    const QString iCloud = home + QStringLiteral("/Library/Mobile Documents/com~apple~CloudDocs");
    if (QFileInfo::exists(iCloud))
        result.append({QStringLiteral("iCloud Drive"), iCloud});

    const QString storage = home + QStringLiteral("/Library/CloudStorage");
    for (const QString& entry : QDir(storage).entryList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        const QStringList pieces = entry.split(QLatin1Char('-'), Qt::SkipEmptyParts);
        result.append({pieces.isEmpty() ? entry : pieces.first(), storage + QLatin1Char('/') + entry});
    }

    const auto custom = Settings::shared().customDestinations();
    if (custom && custom->typeId() == QMetaType::QVariantList) {
        const QVariantList paths = custom->toList();
        const bool allStrings = std::all_of(paths.cbegin(), paths.cend(),
                                            [](const QVariant& p) { return p.typeId() == QMetaType::QString; });
        if (allStrings) {
            for (const QVariant& value : paths) {
                const QString path = value.toString();
                const bool listed = std::any_of(result.cbegin(), result.cend(),
                                                [&](const CloudDestination& d) { return d.path == path; });
                if (!listed)
                    result.append({QFileInfo(path).fileName(), path});
            }
        }
    }
    return result;
}

} // namespace Engine
