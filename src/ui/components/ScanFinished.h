#pragma once

#include <QString>

namespace Kit {

// What a screen reader is told when a scan ends: the screen's own words for what the scan found,
// after the one prefix every screen uses, so the end of any scan is recognised at once.
inline QString scanFinished(const QString& found)
{
    return QStringLiteral("Scan finished: ") + found;
}

} // namespace Kit
