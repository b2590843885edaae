#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Writes the files of an Ollama store (the folder holding "manifests" and "blobs") for tests.
namespace OllamaFiles {

inline QString digest(char fill)
{
    return QStringLiteral("sha256:") + QString(64, QLatin1Char(fill));
}

inline QString blobPath(const QString& store, const QString& digest)
{
    return store + QStringLiteral("/blobs/") + QString(digest).replace(QLatin1Char(':'), QLatin1Char('-'));
}

inline QString write(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(contents);
    return path;
}

// A blob of `bytes` bytes of real data.
inline QString blob(const QString& store, const QString& digest, qint64 bytes)
{
    return write(blobPath(store, digest), QByteArray(bytes, 'b'));
}

// A manifest under "manifests/registry.ollama.ai/library/" naming the blobs as its layers.
inline QString manifest(const QString& store, const QString& model, const QStringList& layers)
{
    QStringList objects;
    for (const QString& layer : layers)
        objects.append(QStringLiteral(R"({"mediaType":"m","digest":"%1","size":1})").arg(layer));
    const QString json = QStringLiteral(R"({"schemaVersion":2,"layers":[%1]})").arg(objects.join(QLatin1Char(',')));
    return write(store + QStringLiteral("/manifests/registry.ollama.ai/library/") + model, json.toUtf8());
}

} // namespace OllamaFiles
