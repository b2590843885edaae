#pragma once

#include "engine/disk/LargeFile.h"
#include "engine/disk/DiskKind.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// A folder (or a file) with the size of everything below it. Identified by its path.
struct FolderNode {
    QString path;
    // A measured root shows its path with the home folder written "~"; other nodes their own name.
    QString name;
    qint64 bytes = 0; // allocated bytes of the subtree
    qint64 files = 0; // regular files in the subtree; 1 for a file node
    bool isDirectory = false;
    // Absent: not loaded. Present (possibly empty): sub-folders and big files, largest first.
    std::optional<QList<FolderNode>> children;

    const QString& id() const { return path; }

    // "children" is written only when the children are loaded.
    QJsonObject toJson() const;
    // Needs the five fixed keys with their JSON types; "children" missing or null means not loaded.
    static std::optional<FolderNode> fromJson(const QJsonValue& value);
};

// The result of one whole-disk measurement, and the content of the disk cache file.
struct DiskIndex {
    struct Stat {
        qint64 bytes = 0; // allocated bytes
        qint64 files = 0; // regular files

        bool operator==(const Stat&) const = default;
        Stat& operator+=(const Stat& other)
        {
            bytes += other.bytes;
            files += other.files;
            return *this;
        }

        QJsonObject toJson() const;
        static std::optional<Stat> fromJson(const QJsonValue& value);
    };

    struct ExtensionStat {
        QString name;
        Stat stat;
    };

    // The extensions kept in an index: the ones with the most bytes.
    static constexpr int extensionLimit = 400;

    QDateTime date;
    double duration = 0; // seconds
    std::array<Stat, 8> kinds {}; // by DiskKind raw value
    std::array<Stat, 11> groups {}; // by FileGroup raw value
    QMap<QString, Stat> extensions; // lower case, no dot; "" for files without an extension
    QList<LargeFile> largeFiles; // largest first
    QList<FolderNode> roots; // largest first, two levels of children
    QStringList denied; // folders the system refused to open, ascending
    QStringList skipped; // folders left out on purpose that exist, ascending

    // The empty index, dated now.
    DiskIndex();

    // The non-empty extensions of `group` (unlisted ones for `other`), most bytes first, at most `limit`.
    std::vector<ExtensionStat> topExtensions(FileGroup group, int limit) const;

    // The cache file's form: dates as seconds since 1 January 2001 UTC.
    QJsonObject toJson() const;
    // Strict: every key with its JSON type, 8 kinds and 11 groups; counts and sizes not
    // negative and no sum of them beyond 64 bits; every path absolute and clean, and every
    // path but the roots' inside a root (a folder node inside its parent). Anything less is
    // no index: a damaged or hand-edited cache must not name files to act on.
    static std::optional<DiskIndex> fromJson(const QJsonValue& value);
};
