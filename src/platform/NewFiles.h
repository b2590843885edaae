#pragma once

#include <QString>

#include <optional>

// Making new files and folders next to what other programs (a sync client, another archive
// being written) may be writing at the same moment: nothing here replaces an existing entry.
namespace Platform {

// Creates the folder `name` inside `parent`, which must already exist: a parent that is gone (a
// vanished folder, a drive no longer mounted) is never made again. A folder already there is
// no failure; anything else by that name is. An empty string on success, else the reason.
QString makeFolderIn(const QString& parent, const QString& name);

struct TemporaryFolder {
    std::optional<QString> path; // absent on failure
    QString error;
};
// A new folder inside `parent` that only this user may enter, named `prefix` and six random
// characters.
TemporaryFolder makeTemporaryFolder(const QString& parent, const QString& prefix);

// Gives the file at `from` the name `to` in one step, only when nothing has that name yet: two
// writers can never both get one name, and an existing file is never replaced. Both must be
// on one file system.
enum class Claim { moved, taken, failed };
struct ClaimResult {
    Claim claim = Claim::failed;
    QString error; // why it failed
};
ClaimResult moveWithoutReplacing(const QString& from, const QString& to);

// Deletes one file (never a folder); a link is removed as a link. An empty string on success.
QString removeFile(const QString& path);

} // namespace Platform
