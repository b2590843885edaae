#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

namespace Platform {

// The mount points of this process's mount table (/proc/self/mountinfo), read at each call,
// each exactly as the system spells it: the table's escapes ("\040" for a space, "\012" for a
// line feed, ...) decoded. Nothing when the table cannot be read (no /proc in a chroot).
std::optional<QList<QByteArray>> mountPoints();

// Whether one of `points` lies strictly below the folder `path` (as the system spells it).
bool holdsMountPoint(const QByteArray& path, const QList<QByteArray>& points);

// Tests give the table's text in place of the system's; nothing reads the system's again.
void setMountInfoForTesting(std::optional<QByteArray> text);

} // namespace Platform
