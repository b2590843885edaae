/*
 * Checks the size limit before any parsing, then picks the binary or XML reader by the leading
 * bytes.
 */
#include "platform/linux/PropertyList.h"

namespace Platform::PropertyList {

Strings topLevelStrings(QByteArrayView data)
{
    if (data.size() > maximumBytes)
        return {};
    if (data.startsWith(QByteArrayView("bplist")))
        return fromBinary(data);
    return fromXml(data);
}

} // namespace Platform::PropertyList
