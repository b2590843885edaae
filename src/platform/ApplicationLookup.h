#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

namespace Platform {

struct ApplicationLocation {
    QString path;
    // In the home Trash, or in another Trash folder (a path holding "/.Trash/" or "/.Trash-").
    bool inTrash = false;
};

// Finds an application by its bundle identifier, as the system's application registry would.
// Here the registry is an index of the bundles (names ending ".app", at most two levels down)
// in the given Applications folders, ~/Downloads, ~/Desktop and the home Trash, built once, on
// the first question. Identifiers are compared ignoring letter case; a copy outside a Trash wins
// over one in it, and otherwise the first found in the order of the folders.
class ApplicationLookup {
public:
    // `knownIdentifiers`: bundles whose identifier the caller has read already, by path; their
    // information dictionaries are not read again.
    explicit ApplicationLookup(QStringList applicationFolders, QHash<QString, QString> knownIdentifiers = {});
    ApplicationLookup(const ApplicationLookup&) = delete;
    ApplicationLookup& operator=(const ApplicationLookup&) = delete;

    // Safe to call from several threads.
    std::optional<ApplicationLocation> find(const QString& bundleID) const;

private:
    void build() const;

    QStringList applicationFolders_;
    QHash<QString, QString> knownIdentifiers_;
    mutable std::once_flag built_;
    mutable QHash<QString, ApplicationLocation> index_; // by lower-cased identifier
};

} // namespace Platform
