#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace Platform {

struct FolderEntry {
    QString name;
    bool isFolder = false; // a real folder; a symbolic link to one is not
    bool isLink = false; // a symbolic link, whatever it points to
};

// The entries of a folder, hidden ones included, sorted by name so that every file system
// gives the same order. Nothing when the folder cannot be read. A name that is not valid
// UTF-8 has no exact text form and is left out: a path built from a guessed spelling could
// name another file; `undecodable`, when given, receives how many were left out. `error`, when
// given, receives why the folder could not be read as an errno value (ENOENT for a folder that
// is not there, ENAMETOOLONG for a path too long to open), else 0.
std::optional<QList<FolderEntry>> folderEntries(const QString& folder, qsizetype* undecodable = nullptr,
                                                int* error = nullptr);

// What stands at a path, its last component not followed.
enum class PathKind { missing, link, folder, other };
PathKind pathKind(const QString& path);

// The exact text of a file name or path as the system returned it; nothing when the bytes are
// not valid UTF-8.
std::optional<QString> decodeFileName(QByteArrayView bytes);

} // namespace Platform
