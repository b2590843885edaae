#pragma once

#include "engine/disk/DiskIndex.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The --measure mode: prints a disk report, or one folder's listing, to standard output.
namespace DiskReport {

// Measures the whole disk, or lists `folder`, and prints the report. The exit status: 0, also
// for a folder that cannot be listed (its heading is printed, and the reason goes to standard
// error); 1 when the report could not be written.
int print(const std::optional<QString>& folder);

// The report's lines without their line feeds; an empty line stands before each section.
QStringList listingLines(const QString& shownPath, double seconds, const QList<FolderNode>& entries);
QStringList measureLines(const DiskIndex& index);

// One report line: label in 34 columns, byte text in 12, then the file count.
QString row(const QString& label, qint64 bytes, qint64 files);

} // namespace DiskReport
