/*
 * Reads the top-level strings of a bundle's Info.plist; when readSmallFile() gives no bytes, the
 * result is empty.
 */
#include "platform/BundleInfo.h"

#include "platform/SmallFile.h"
#include "platform/linux/PropertyList.h"

namespace Platform {

BundleInfo bundleInfo(const QString& bundlePath)
{
    const auto bytes = readSmallFile(bundlePath + QStringLiteral("/Contents/Info.plist"), PropertyList::maximumBytes);
    return bytes ? PropertyList::topLevelStrings(*bytes) : BundleInfo();
}

} // namespace Platform
