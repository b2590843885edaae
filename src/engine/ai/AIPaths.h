#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// How the AI scan turns catalog paths into paths on the disk and lists folders.
namespace AICatalog {

// A catalog path starting with "~/" lies below `home`; any other is used as it is.
QString expand(const QString& path, const QString& home);

// The existing paths a catalog path stands for: the path itself when it exists (following
// links), or for a last component ending in "*" every entry of the parent whose name starts
// with the text before the star, hidden ones too, sorted.
QStringList resolve(const QString& path, const QString& home);

// The entries `depth` levels below `dir`, hidden ones left out, each level sorted by name.
// Above the last level only folders are entered (links to folders too), so at depth 2 a file
// lying directly in `dir` is never listed.
QStringList entries(const QString& dir, int depth);

// The children of `dir` that hold no claimed path, sorted by name; a child with claimed paths
// deeper down is replaced by its own unclaimed children. Only ".DS_Store" is passed over.
QStringList unclaimed(const QString& dir, const QSet<QString>& claimed);

} // namespace AICatalog
