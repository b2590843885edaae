#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>

namespace Platform {

// Whether a folder, given by its name as the system spells it, is one the search looks for.
using FolderWanted = std::function<bool(QByteArrayView name)>;

// The folders below `root` that `wanted` accepts, depth first in the order the system lists
// each folder, without looking inside an accepted one: the paths, as the system spells them,
// of what `find ROOT -mindepth 1 -type d ( -name ... ) -prune` prints, read without starting a
// tool. A symbolic link is never followed (`root` itself included) and another mount, a bind
// mount of the same file system included, is neither entered nor returned: what is found may
// be deleted. Folders that cannot be read are passed over. Trees of any depth are searched
// with a handful of open descriptors.
QList<QByteArray> findFolders(const QString& root, const FolderWanted& wanted);

} // namespace Platform
