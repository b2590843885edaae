#pragma once

#include <QString>
#include <QStringList>

namespace Platform {

// The identifier this program answers to among the running applications.
inline constexpr const char* ownBundleIdentifier = "com.vantrell.brimwick";

// The bundle identifiers of the applications running now, each once: ours first, then those of
// the processes whose executable lies in "<bundle>.app/Contents/MacOS/" of a bundle with an
// identifier, in the order of their process numbers. Processes whose executable cannot be read (other users' ones)
// are not seen.
QStringList runningApplicationIDs();

// Tests read a fake process table: a folder of numeric entries with an "exe" link each. An
// empty path brings back "/proc".
void setProcRootForTesting(const QString& root);

} // namespace Platform
