#pragma once

#include "engine/DiskIndex.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The --measure mode: prints a disk report (or one folder's listing) and ends the process.
namespace DiskReport {

// Reads the command line itself, measures, prints, and ends the process with status 0.
[[noreturn]] void printAndExit();

// The folder after the first "--measure", standardised ("~" expanded, "." and ".." resolved,
// no trailing "/"); nothing when "--measure" is the last argument or absent.
std::optional<QString> folderArgument(const QStringList& arguments);

// The report's lines without their line feeds; an empty line stands before each section.
QStringList listingLines(const QString& shownPath, double seconds, const QList<FolderNode>& entries);
QStringList measureLines(const DiskIndex& index);

// One report line: label in 34 columns, byte text in 12, then the file count.
QString row(const QString& label, qint64 bytes, qint64 files);

} // namespace DiskReport
