#include "engine/ai/AICatalog.h"
#include "engine/ai/AIFileFacts.h"

#include "platform/FolderEntries.h"
#include "platform/ReadOnlyFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>

// Reading an Ollama store: a tree of small JSON manifests under "manifests", each naming the
// blobs of one model by digest, and the blob files under "blobs".
namespace AICatalog {

namespace {

// Manifests are a few kilobytes; anything far larger is not one and is not read whole.
constexpr qint64 manifestLimit = 4 * 1024 * 1024;

bool isAsciiLetterOrDigit(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// The blob file a digest names, directly inside the blobs folder; nothing unless the digest
// is "algorithm:hex". Any other text could name a file elsewhere ("../../Documents/x").
std::optional<QString> blobPath(const QString& modelsFolder, const QString& digest)
{
    const qsizetype colon = digest.indexOf(QLatin1Char(':'));
    if (colon <= 0 || colon == digest.size() - 1)
        return std::nullopt;
    const QStringView algorithm = QStringView(digest).left(colon);
    const QStringView hex = QStringView(digest).mid(colon + 1);
    if (!std::all_of(algorithm.begin(), algorithm.end(), isAsciiLetterOrDigit)
        || !std::all_of(hex.begin(), hex.end(), isHexDigit))
        return std::nullopt;
    return modelsFolder + QStringLiteral("/blobs/") + algorithm.toString() + QLatin1Char('-') + hex.toString();
}

// The model name of a manifest below "manifests": the path without its tag, with the public
// registry's folder and then "library" dropped from the front, then ":" and the tag.
QString modelName(QStringList parts)
{
    const QString tag = parts.takeLast();
    if (!parts.isEmpty() && parts.first() == QLatin1String(ollamaRegistryHost)) {
        parts.removeFirst();
        if (!parts.isEmpty() && parts.first() == QLatin1String("library"))
            parts.removeFirst();
    }
    return parts.join(QLatin1Char('/')) + QLatin1Char(':') + tag;
}

// What one manifest says: the blobs it names that exist, and whether it names some blob in a
// way we do not understand (a layer list that is not a list of objects, a digest that is not
// "algorithm:hex"). Such blobs may still be the model's, so nothing may call them orphans.
struct Manifest {
    QMap<QString, qint64> blobs;
    bool doubtful = false;
};

// Nothing when the file cannot be read or is not a JSON object; `openError` then receives the
// errno of an open that failed, else 0.
std::optional<Manifest> readManifest(const QString& modelsFolder, const QString& path, int* openError)
{
    const auto contents = Platform::readRegularFile(path, manifestLimit, openError);
    if (!contents)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*contents, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();

    Manifest manifest;
    QList<QJsonObject> layers;
    if (object.contains(QLatin1String("layers"))) {
        const QJsonValue value = object.value(QLatin1String("layers"));
        const QJsonArray array = value.toArray();
        const bool allObjects = value.isArray()
            && std::all_of(array.begin(), array.end(), [](const QJsonValue& layer) { return layer.isObject(); });
        if (allObjects) {
            for (const QJsonValue& layer : array)
                layers.append(layer.toObject());
        } else {
            manifest.doubtful = true;
        }
    }
    if (object.contains(QLatin1String("config"))) {
        const QJsonValue config = object.value(QLatin1String("config"));
        if (config.isObject())
            layers.append(config.toObject());
        else
            manifest.doubtful = true;
    }

    for (const QJsonObject& layer : layers) {
        if (!layer.contains(QLatin1String("digest")))
            continue;
        const QJsonValue digest = layer.value(QLatin1String("digest"));
        const auto blob = digest.isString() ? blobPath(modelsFolder, digest.toString()) : std::nullopt;
        if (!blob) {
            manifest.doubtful = true;
            continue;
        }
        if (const auto size = fileSize(*blob))
            manifest.blobs.insert(*blob, *size);
    }
    return manifest;
}

// Walks the manifests depth first in name order. Hidden entries are passed over with all they
// hold; a symbolic link is never entered, so nothing outside the store becomes a model.
// Manifests that cannot be seen (in a folder that cannot be read, deeper than a path can name,
// or under a name that is not text) may still use blobs, so they mark the store. An entry
// removed while the walk was on its way to it held no manifest by then.
void readFolder(const QString& modelsFolder, const QString& folder, const QStringList& parts, OllamaStore& store)
{
    qsizetype undecodable = 0;
    int error = 0;
    const auto listing = Platform::folderEntries(folder, &undecodable, &error);
    if (!listing) {
        // A store without a manifests folder, or with a file in its place, has no models.
        const bool noManifests = error == ENOENT || (parts.isEmpty() && error == ENOTDIR);
        if (!noManifests)
            store.unreadableManifest = true;
        return;
    }
    if (undecodable > 0)
        store.unreadableManifest = true;
    for (const Platform::FolderEntry& entry : *listing) {
        if (entry.name.startsWith(QLatin1Char('.')))
            continue;
        const QString path = folder + QLatin1Char('/') + entry.name;
        const QStringList here = parts + QStringList {entry.name};
        if (entry.isFolder) {
            readFolder(modelsFolder, path, here, store);
        } else if (here.size() >= 2) {
            int readError = 0;
            const auto manifest = readManifest(modelsFolder, path, &readError);
            if (manifest)
                store.models.append({modelName(here), path, manifest->blobs});
            if ((!manifest && readError != ENOENT) || (manifest && manifest->doubtful))
                store.unreadableManifest = true;
        }
    }
}

} // namespace

OllamaStore ollamaModels(const QString& modelsFolder)
{
    OllamaStore store;
    readFolder(modelsFolder, modelsFolder + QStringLiteral("/manifests"), {}, store);
    return store;
}

} // namespace AICatalog
