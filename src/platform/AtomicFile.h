#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Platform {

// Replaces the file at `path` with `bytes` in one step: readers see the old file or the whole
// new one, never a part. The folder must exist. An empty string on success, else the system's
// description of why nothing was replaced.
QString writeFileAtomically(const QString& path, const QByteArray& bytes);

// Tests name paths that refuse to be written, as a read-only folder would ("Permission
// denied"): permission bits do not stop root, which runs the tests in CI. An empty list ends it.
void setUnwritableForTesting(const QStringList& paths);

} // namespace Platform
