#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// Small helpers over the POSIX calls that the Linux platform files share.
namespace Platform::Posix {

struct Name {
    QByteArray bytes;
    unsigned char type; // the d_type of the entry; DT_UNKNOWN when the file system gives none
};

// The entry names of an open folder, "." and ".." left out; `folderFd` stays open and usable.
// Nothing when it cannot be read.
std::optional<QList<Name>> readNames(int folderFd);

// Whether the entry `name` of an open folder is a real folder (a link to one is not).
bool isFolderAt(int folderFd, const Name& name);
// Whether the entry `name` of an open folder is a symbolic link.
bool isLinkAt(int folderFd, const Name& name);

} // namespace Platform::Posix
