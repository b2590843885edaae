/*
 * Formats disk measurements as plain text and writes them to standard output. print makes a
 * walker, runs either a full measurement or one folder's listing, and hands the result to the
 * matching line builder; the finished lines then go out in a single write. The builders only read
 * their arguments and share row for the columns. Folder and large-file lists come from the walker
 * sorted by size, so cutting them short keeps the largest.
 */
#include "engine/disk/DiskReport.h"

#include "engine/common/Format.h"
#include "engine/clean/Engine.h"
#include "engine/clean/Support.h"
#include "engine/common/PathDisplay.h"
#include "engine/disk/DiskWalker.h"
#include "platform/PlatformTerms.h"
#include "platform/StandardStreams.h"

#include <QElapsedTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace DiskReport {

namespace {

// With row's indent of two, the byte text starts after 36 characters and the file count after 48.
constexpr qsizetype labelWidth = 34;
constexpr qsizetype bytesWidth = 12;
constexpr qsizetype listingRows = 40;
constexpr qsizetype childRows = 8;
constexpr qsizetype largeFileRows = 10;
constexpr qsizetype deniedRows = 8;

// Padded with spaces or cut, so the columns never shift.
QString fitted(const QString& text, qsizetype width)
{
    return text.leftJustified(width, QLatin1Char(' '), true);
}

} // namespace

QString row(const QString& label, qint64 bytes, qint64 files)
{
    return QStringLiteral("  ") + fitted(label, labelWidth) + fitted(Format::bytes(bytes), bytesWidth)
        + Format::count(files) + QStringLiteral(" files");
}

QStringList listingLines(const QString& shownPath, double seconds, const QList<FolderNode>& entries)
{
    QStringList lines {shownPath + QStringLiteral(" in ") + QString::asprintf("%.2f", seconds) + QStringLiteral(" s")};
    // first() must not be asked for more than the list holds, hence the min: 12 entries give 12
    // rows, 250 give 40.
    for (const FolderNode& entry : entries.first(std::min(entries.size(), listingRows)))
        lines.append(row(entry.name, entry.bytes, entry.files));
    return lines;
}

QStringList measureLines(const DiskIndex& index)
{
    DiskIndex::Stat total;
    // A file counts under one kind only, so the kinds add up to the whole. The groups split the
    // same files a second time and must not be added to it.
    for (const DiskIndex::Stat& kind : index.kinds)
        total += kind;
    QStringList lines {QStringLiteral("Measured ") + Format::bytes(total.bytes) + QStringLiteral(" in ")
                       + Format::count(total.files) + QStringLiteral(" files, ")
                       + QString::asprintf("%.1f", index.duration) + QStringLiteral(" s")};

    lines << QString() << QStringLiteral("By location");
    for (DiskKind kind : DiskKinds::allCases) {
        const DiskIndex::Stat& stat = index.kinds[toRaw(kind)];
        lines.append(row(DiskKinds::title(kind), stat.bytes, stat.files));
    }
    lines << QString() << QStringLiteral("By file type");
    for (FileGroup group : FileGroups::allCases) {
        const DiskIndex::Stat& stat = index.groups[toRaw(group)];
        lines.append(row(FileGroups::title(group), stat.bytes, stat.files));
    }

    lines << QString() << QStringLiteral("Top folders");
    for (const FolderNode& root : index.roots) {
        lines.append(row(root.name, root.bytes, root.files));
        // Absent children are not the same as an empty list: there is nothing to dereference then.
        if (!root.children)
            continue;
        // The extra indent is part of the label, so a child's name has 32 columns left before it
        // is cut.
        for (const FolderNode& child : root.children->first(std::min(root.children->size(), childRows)))
            lines.append(row(QStringLiteral("  ") + child.name, child.bytes, child.files));
    }

    // The heading counts the whole list, though at most ten rows follow.
    lines << QString() << QStringLiteral("Large files (100 MB and up): ") + QString::number(index.largeFiles.size());
    for (const LargeFile& file : index.largeFiles.first(std::min(index.largeFiles.size(), largeFileRows)))
        lines.append(row(Engine::displayPath(file.path), file.bytes, 1));

    if (!index.skipped.isEmpty()) {
        lines << QString() << QStringLiteral("Not measured without Full Disk Access:");
        for (const QString& path : index.skipped)
            lines.append(QStringLiteral("  ") + Engine::displayPath(path));
    }
    if (!index.denied.isEmpty()) {
        // Here too the number is the full one: 20 refusals print "20" and eight example paths.
        lines << QString()
              << Platform::PlatformTerms::operatingSystem() + QStringLiteral(" refused ")
                + QString::number(index.denied.size()) + QStringLiteral(" folders, e.g.:");
        for (const QString& path : index.denied.first(std::min(index.denied.size(), deniedRows)))
            lines.append(QStringLiteral("  ") + Engine::displayPath(path));
    }
    return lines;
}

int print(const std::optional<QString>& folder)
{
    DiskWalker walker(Engine::hasFullDiskAccess());
    QStringList lines;
    if (folder) {
        QElapsedTimer timer;
        timer.start();
        const QList<FolderNode> entries = walker.listing(*folder);
        // The clock is read once the listing has returned, and nanoseconds become seconds:
        // 1,500,000,000 shows as 1.50.
        lines = listingLines(Engine::displayPath(*folder), static_cast<double>(timer.nsecsElapsed()) / 1e9, entries);
        // An empty list can mean an empty folder or an unreadable one; only the second has an
        // error text to print.
        if (entries.isEmpty()) {
            if (const std::optional<QString> why = Platform::folderOpenError(*folder))
                std::fprintf(stderr, "brimwick: %s: %s\n", qPrintable(*folder), qPrintable(*why));
        }
    } else {
        lines = measureLines(walker.measure());
    }
    // join puts line feeds only between lines, so the last line gets its own here.
    if (!Platform::writeStandardOutput((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8())) {
        // errno is read straight after the failed write, before another call can change it.
        std::fprintf(stderr, "brimwick: the report could not be written: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

} // namespace DiskReport
