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

// The type of the entry `name` of an open folder as d_type spells it (a link is DT_LNK, wherever
// it leads), looked up when the listing did not say; DT_UNKNOWN when it cannot be examined.
unsigned char typeAt(int folderFd, const Name& name);

} // namespace Platform::Posix
