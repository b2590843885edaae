/*
 * Gathers the folders that archives can go into, and edits the part of the list that the user
 * added. cloudDestinations() looks at the disk and the settings afresh on each call, with found
 * folders first and the user's after them. Adding and removing read the stored list, change it and
 * write it back whole.
 */
#include "engine/projects/CloudDestination.h"

#include "settings/Settings.h"
#include "platform/Home.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace Engine {

namespace {

// The user's folders as stored; a value that is not a list of texts counts as none.
QStringList storedCustomDestinations()
{
    const auto custom = Settings::shared().customDestinations();
    // The stored value is accepted either as a list of strings or as a list of variants.
    if (custom && custom->typeId() == QMetaType::QStringList)
        return custom->toStringList();
    if (!custom || custom->typeId() != QMetaType::QVariantList)
        return {};
    QStringList paths;
    for (const QVariant& value : custom->toList()) {
        // One entry of another type discards the whole list, not just that entry.
        if (value.typeId() != QMetaType::QString)
            return {};
        paths.append(value.toString());
    }
    return paths;
}

} // namespace

QList<CloudDestination> cloudDestinations()
{
    const QString home = Platform::homeFolder();
    QList<CloudDestination> result;
    const QString iCloud = home + QStringLiteral("/Library/Mobile Documents/com~apple~CloudDocs");
    if (QFileInfo::exists(iCloud))
        result.append({QStringLiteral("iCloud Drive"), iCloud});

    const QString storage = home + QStringLiteral("/Library/CloudStorage");
    // A missing folder gives an empty list, so it needs no check of its own.
    for (const QString& entry : QDir(storage).entryList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        // The part before the first hyphen becomes the name: "Dropbox-Personal" shows as
        // "Dropbox". An entry made of hyphens alone has no pieces and keeps its full name.
        const QStringList pieces = entry.split(QLatin1Char('-'), Qt::SkipEmptyParts);
        result.append({pieces.isEmpty() ? entry : pieces.first(), storage + QLatin1Char('/') + entry});
    }

    for (const QString& path : storedCustomDestinations()) {
        // The comparison runs against the list built so far, so a path stored twice, or already
        // found above, appears once under its first name.
        const bool listed
            = std::any_of(result.cbegin(), result.cend(), [&](const CloudDestination& d) { return d.path == path; });
        if (!listed)
            result.append({QFileInfo(path).fileName(), path});
    }
    return result;
}

void addCustomDestination(const QString& path)
{
    QStringList paths = storedCustomDestinations();
    if (paths.contains(path))
        return;
    paths.append(path);
    Settings::shared().setCustomDestinations(paths);
}

void removeCustomDestination(const QString& path)
{
    QStringList paths = storedCustomDestinations();
    paths.removeAll(path);
    Settings::shared().setCustomDestinations(paths);
}

} // namespace Engine
