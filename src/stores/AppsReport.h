#pragma once

#include "engine/apps/AppInfo.h"
#include "engine/apps/AppLeftover.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

// The text "--apps-report" prints after each applications scan: what the scan found and what a
// removal of each application and leftover would move, described by a dry run that touches
// nothing. Names, identifiers, versions and paths come from downloaded bundles and the disk, so
// each of their control and format characters is written as a visible escape: an item stays on
// its line and no escape sequence reaches the terminal.
namespace AppsReport {

QStringList lines(const QList<AppInfo>& apps, const QList<AppLeftover>& leftovers, bool fullDiskAccess,
                  const QStringList& skipped, const QDateTime& now);

} // namespace AppsReport
