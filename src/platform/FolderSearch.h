#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>

namespace Platform {

// What the search does with a folder, given by its name as the system spells it: looks inside
// it, takes it (without looking inside), or passes it over.
enum class FolderVerdict { enter, take, skip };
using FolderWanted = std::function<FolderVerdict(QByteArrayView name)>;

// The folders below `root` that `wanted` takes, depth first in the order the system lists each
// folder: the paths, as the system spells them, of what `find ROOT -mindepth 1 -type d
// ( -name ... ) -prune` prints, read without starting a tool. A symbolic link is never followed (`root` itself
// included) and another mount, a bind mount of the same file system included, is neither entered nor returned: what is
// found may be deleted. Folders that cannot be read are passed over. Trees of any depth are searched with a handful of
// open descriptors.
QList<QByteArray> findFolders(const QString& root, const FolderWanted& wanted);

} // namespace Platform
