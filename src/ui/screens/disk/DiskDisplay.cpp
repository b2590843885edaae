/*
 * Turns a disk index and the volume's space figures into what the Disk screen displays: texts,
 * shares, ring arcs, treemap rectangles and colours. The functions keep no state between calls
 * apart from a constant palette, so the same input gives the same layout. For the treemap,
 * tiledNodes() picks the nodes worth a tile and treemapLayout() gives one rectangle per value in
 * the same order, so tiles and nodes match by position. The other helpers then settle a tile's
 * colours and whether it has room for a label.
 */
#include "ui/screens/disk/DiskDisplay.h"

#include "engine/common/Format.h"
#include "engine/clean/Engine.h"
#include "engine/common/PathDisplay.h"
#include "platform/PlatformTerms.h"
#include "stores/DiskStore.h"
#include "ui/Contrast.h"
#include "ui/Theme.h"
#include "ui/components/DiskPalette.h"
#include "ui/components/ScanFinished.h"

#include <algorithm>
#include <vector>

namespace {

// fromRaw() searches this list, so a mode left out of it could not be read back from its text.
constexpr std::array<DiskDisplay::Mode, 4> kModes {DiskDisplay::Mode::overview, DiskDisplay::Mode::map,
                                                   DiskDisplay::Mode::folders, DiskDisplay::Mode::types};

// A node needs more than 0.2% of its level to get a tile: in a level of 100 GB, one of exactly 200
// MB is left out.
constexpr double kSmallestShare = 0.002;
constexpr qsizetype kMostTiles = 60;
// Keeps divisions by a vanishing side or thickness finite.
constexpr double kTiny = 0.0001;

qint64 measuredBytes(const DiskIndex& index)
{
    qint64 total = 0;
    for (const DiskIndex::Stat& kind : index.kinds)
        total += kind.bytes;
    return total;
}

} // namespace

QString toRaw(DiskDisplay::Mode mode)
{
    switch (mode) {
    case DiskDisplay::Mode::overview:
        return QStringLiteral("overview");
    case DiskDisplay::Mode::map:
        return QStringLiteral("map");
    case DiskDisplay::Mode::folders:
        return QStringLiteral("folders");
    case DiskDisplay::Mode::types:
        return QStringLiteral("types");
    }
    return {};
}

template <> std::optional<DiskDisplay::Mode> fromRaw<DiskDisplay::Mode>(const QString& raw)
{
    // Compares with toRaw() instead of keeping a second table, so the two directions cannot drift
    // apart. The match is exact, including case.
    for (DiskDisplay::Mode mode : kModes) {
        if (toRaw(mode) == raw)
            return mode;
    }
    return std::nullopt;
}

namespace DiskDisplay {

Mode modeFromArgument(const std::optional<QString>& value)
{
    // A missing argument and an unknown one both end at the overview.
    if (!value)
        return Mode::overview;
    return fromRaw<Mode>(*value).value_or(Mode::overview);
}

QString subtitle(const std::optional<DiskIndex>& index, qint64 totalSpace, qint64 usedSpace, const QDateTime& now)
{
    if (!index)
        return QStringLiteral("See what is taking the space on this ") + Platform::PlatformTerms::computer();
    qint64 files = 0;
    for (const DiskIndex::Stat& kind : index->kinds)
        files += kind.files;
    return Format::bytes(usedSpace) + QStringLiteral(" used of ") + Format::bytes(totalSpace)
        + QStringLiteral(" \u00B7 ") + Format::counted(files, QStringLiteral("file"))
        + QStringLiteral(" \u00B7 measured ") + Format::ago(index->date, now) + QStringLiteral(" in ")
        + QString::asprintf("%.1f", index->duration) + QStringLiteral(" s");
}

QString scanFinished(const std::optional<DiskIndex>& index, qint64 totalSpace, qint64 usedSpace, const QDateTime& now)
{
    return Kit::scanFinished(subtitle(index, totalSpace, usedSpace, now));
}

QList<DiskShare> shares(const DiskIndex& index, qint64 usedSpace, qint64 freeSpace)
{
    QList<DiskShare> result;
    for (DiskKind kind : DiskKinds::allCases) {
        const DiskIndex::Stat& stat = index.kinds[std::size_t(toRaw(kind))];
        result.append({DiskKinds::title(kind), DiskKinds::title(kind), DiskKinds::color(kind), stat.bytes,
                       DiskKinds::description(kind) + QStringLiteral(" \u00B7 ")
                           + Format::counted(stat.files, QStringLiteral("file"))});
    }
    // Both figures are held at zero or above. With 500 bytes used and 520 measured the remainder
    // would be -20, and the share shows 0.
    const qint64 used = usedSpace < 1 ? 0 : usedSpace;
    const qint64 unmeasured = used - measuredBytes(index);
    result.append({QStringLiteral("system"), QStringLiteral("System & not scanned"), Theme::at(Qt::white, 0.28),
                   unmeasured < 1 ? 0 : unmeasured,
                   Platform::PlatformTerms::operatingSystem()
                       + QStringLiteral(", snapshots, other users and folders not measured")});
    result.append(
        {QStringLiteral("free"), QStringLiteral("Free"), Theme::track, freeSpace, QStringLiteral("Available space")});
    return result;
}

QList<Arc> arcs(const QList<Slice>& slices, double total)
{
    // Arcs are fractions of a full turn, each starting where the one before ended. With a total of
    // 100, the values 30, 0 and 50 give 0 to 0.3 and 0.3 to 0.8; the zero gets no arc. A total
    // below 1 counts as 1, which avoids a division by zero.
    const double turn = std::max(1.0, total);
    QList<Arc> result;
    double sum = 0;
    for (const Slice& slice : slices) {
        if (!(slice.value > 0))
            continue;
        const double start = sum;
        sum += slice.value / turn;
        result.append({slice.color, start, std::min(sum, 1.0)});
    }
    return result;
}

QString percentText(double fraction)
{
    // Without this a small but real share could read as nothing: 0.004 gives "<1%", while an exact
    // 0 goes on to the normal format.
    if (fraction > 0 && fraction < 0.005)
        return QStringLiteral("<1%");
    return Format::percent(fraction);
}

QString accessNoteText(const QStringList& skipped, const QStringList& denied)
{
    QStringList paths;
    for (const QString& path : skipped + denied)
        paths.append(Engine::displayPath(path));
    // Skipped folders come before denied ones and only two are named: five paths give the first
    // two "and 3 more protected folders".
    QString head = paths.mid(0, 2).join(QStringLiteral(", "));
    if (paths.size() >= 3)
        head += QStringLiteral(" and %1 more protected folders").arg(paths.size() - 2);
    return QStringLiteral("Not measured: ") + head
        + QStringLiteral(". Their space is in \u201CSystem & not scanned\u201D.");
}

QList<FileGroup> fileTypeGroups(const DiskIndex& index)
{
    QList<FileGroup> result;
    for (FileGroup group : FileGroups::allCases) {
        if (index.groups[toRaw(group)].bytes > 0)
            result.append(group);
    }
    // The stable sort keeps groups of equal size in their allCases order, so they do not swap
    // places between calls.
    std::stable_sort(result.begin(), result.end(), [&](FileGroup a, FileGroup b) {
        return index.groups[toRaw(a)].bytes > index.groups[toRaw(b)].bytes;
    });
    return result;
}

QString fileTypeDetail(const DiskIndex& index, FileGroup group)
{
    QStringList parts;
    for (const DiskIndex::ExtensionStat& extension : index.topExtensions(group, 4))
        parts.append(QStringLiteral(".") + extension.name + QStringLiteral(" ") + Format::bytes(extension.stat.bytes));
    QString line = Format::counted(index.groups[toRaw(group)].files, QStringLiteral("file"));
    if (!parts.isEmpty())
        line += QStringLiteral(" \u00B7 ") + parts.join(QStringLiteral(" \u00B7 "));
    return line;
}

std::optional<QList<FolderNode>> folderLevel(const DiskIndex& index, const QList<FolderNode>& trail,
                                             const DiskStore& disk)
{
    // An empty trail is the top level, which the index holds itself; deeper down only the last
    // folder counts.
    if (trail.isEmpty())
        return index.roots;
    return disk.children(trail.last());
}

QList<FolderNode> tiledNodes(const QList<FolderNode>& nodes)
{
    qint64 total = 0;
    for (const FolderNode& node : nodes)
        total += node.bytes;
    // At least 1, so a level whose nodes are all empty yields no tiles instead of dividing by
    // zero.
    const double whole = double(std::max<qint64>(1, total));
    QList<FolderNode> result;
    for (const FolderNode& node : nodes) {
        // Takes the first 60 that qualify in the order given, without sorting, so the largest
        // nodes must come first. Dropped nodes still count in the total.
        if (result.size() == kMostTiles)
            break;
        if (double(node.bytes) / whole > kSmallestShare)
            result.append(node);
    }
    return result;
}

// A squarified treemap: it fills the area strip by strip along the shorter side, keeping tiles
// near square. Values must come largest first. In a 4 by 2 area, 4, 2, 1, 1 become a 2 by 2 tile,
// a 1 by 2 tile beside it, and two 1 by 1 tiles stacked at the right.
QList<QRectF> treemapLayout(const QList<double>& values, const QRectF& area)
{
    const qsizetype n = values.size();
    if (n == 0)
        return {};
    double sum = 0;
    for (double value : values)
        sum += value;
    QRectF rest = area.normalized();
    // Still one rectangle per value, all empty, so callers can go on matching by index.
    if (!(sum > 0) || !(rest.width() > 0) || !(rest.height() > 0))
        return QList<QRectF>(n, QRectF(0, 0, 0, 0));

    // Scales the values so that together they cover the area exactly.
    const double scale = rest.height() * rest.width() / sum;
    std::vector<double> areas(static_cast<std::size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        areas[std::size_t(i)] = values[i] * scale;

    QList<QRectF> result(n);
    qsizetype k = 0;
    while (k < n) {
        // Rounding may leave the remainder slightly negative; this makes its sides positive again.
        rest = rest.normalized();
        const double width = rest.width();
        const double height = rest.height();
        const double side = std::min(width, height);
        // The row's first item stands for its largest, the one just added for its smallest.
        const double first = areas[std::size_t(k)];
        // The worse aspect ratio of the row's two extremes, where 1 is a square. In the 4 by 2
        // example the 4 alone scores 1; adding the 2 makes the sum 6 and the score 36 / (4 * 2) =
        // 4.5, so the row ends with the 4.
        const auto worst = [&](double rowSum, double smallest) {
            return std::max(side * side * first / (rowSum * rowSum),
                            rowSum * rowSum / (side * side * std::max(kTiny, smallest)));
        };
        double rowSum = first;
        qsizetype last = k;
        while (last + 1 < n) {
            const double next = areas[std::size_t(last + 1)];
            const double extended = rowSum + next;
            // Not a number on either side fails the comparison and ends the row.
            if (!(worst(rowSum, areas[std::size_t(last)]) >= worst(extended, next)))
                break;
            rowSum = extended;
            ++last;
        }

        // The row spans the whole shorter side, so its thickness is its area over that side: 4 / 2
        // = 2 for the first tile.
        const double thickness = rowSum / std::max(kTiny, side);
        double offset = 0;
        for (qsizetype j = k; j <= last; ++j) {
            const double length
                = thickness <= kTiny ? areas[std::size_t(j)] / kTiny : areas[std::size_t(j)] / thickness;
            // A wide or square remainder gets a column at its left edge, a tall one a row along
            // its top. The cut below must use the same test, or tiles would overlap.
            if (width >= height)
                result[j] = QRectF(rest.x(), rest.y() + offset, thickness, length);
            else
                result[j] = QRectF(rest.x() + offset, rest.y(), length, thickness);
            offset += length;
        }
        if (width >= height)
            rest = QRectF(rest.x() + thickness, rest.y(), width - thickness, height);
        else
            rest = QRectF(rest.x(), rest.y() + thickness, width, height - thickness);
        k = last + 1;
    }
    return result;
}

const std::array<QColor, 8>& treemapPalette()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::array<QColor, 8> colors {Theme::accent, Theme::blue, Theme::teal,   Theme::green,
                                               Theme::amber,  Theme::pink, Theme::violet, Theme::gold};
    return colors;
}

TileLook tileLook(const QColor& color, bool isDirectory)
{
    // The translucent colour is laid over the panel first, because the text colours below are
    // chosen against the fill as it is seen. Folders get the stronger tint.
    const QColor fill = Contrast::over(Theme::at(color, isDirectory ? 0.78 : 0.4), Theme::panel);
    const QColor name = Theme::at(Contrast::textOn(fill), 0.85);
    return {fill, Contrast::readable(name, fill), Contrast::readable(Theme::at(name, 0.8), fill)};
}

bool tileShowsLabel(const QRectF& tile)
{
    // Both limits are strict: a tile exactly 70 wide gets no label, whatever its height.
    return tile.width() > 70 && tile.height() > 38;
}

} // namespace DiskDisplay
