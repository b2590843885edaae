#pragma once

#include <QHash>
#include <QString>

namespace Platform {

// The information dictionary of an application bundle: the string values of the top level of
// "Contents/Info.plist", by key. A value of another type counts as absent; a missing,
// unreadable or malformed file gives an empty dictionary.
using BundleInfo = QHash<QString, QString>;
BundleInfo bundleInfo(const QString& bundlePath);

} // namespace Platform
