#pragma once

#include "engine/disk/DiskIndex.h"
#include "models/RawValue.h"
#include "ui/screens/disk/DiskShare.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class DiskStore;

// What the Disk screen derives from a measurement for display. Free of widgets, so every rule
// can be checked on its own; the views only place and paint the results.
namespace DiskDisplay {

// The modes in the order of the switch; the raw value (the case name) is also the value of the
// "--disk-mode" option.
enum class Mode { overview, map, folders, types };

// The mode a "--disk-mode" value names; the overview when it is absent or names none.
Mode modeFromArgument(const std::optional<QString>& value);
QString subtitle(const std::optional<DiskIndex>& index, qint64 totalSpace, qint64 usedSpace,
                 const QDateTime& now = QDateTime::currentDateTimeUtc());
// What a screen reader is told as a measurement ends: the subtitle it leaves.
QString scanFinished(const std::optional<DiskIndex>& index, qint64 totalSpace, qint64 usedSpace,
                     const QDateTime& now = QDateTime::currentDateTimeUtc());
// The eight kinds, then the space used but not measured, then the free space: always ten,
// adding up to the used and the free space whenever the measured bytes do not pass the used
// space (the blocks the system keeps back are neither).
QList<DiskShare> shares(const DiskIndex& index, qint64 usedSpace, qint64 freeSpace);

// The ring chart's input: one slice per share, its value in the chart's unit.
struct Slice {
    QColor color;
    double value = 0;
};
// A part of the turn from `start` to `end`, both fractions of a whole turn.
struct Arc {
    QColor color;
    double start = 0;
    double end = 0;
};
// The arcs of the slices above 0, in order; a turn is the larger of 1 and `total`. An arc
// ends at most at the top (1); once the slices pass a whole turn, later arcs are empty.
QList<Arc> arcs(const QList<Slice>& slices, double total);

// The percentage a share row shows for `fraction`: "<1%" for a share too small to round to 1%.
QString percentText(double fraction);

// The access note's sentence: the first two folders by name and a count of the rest.
QString accessNoteText(const QStringList& skipped, const QStringList& denied);

// The file-type groups holding bytes, largest first; equal sizes keep the groups' own order.
QList<FileGroup> fileTypeGroups(const DiskIndex& index);
// The file count and the group's four largest extensions with their bytes.
QString fileTypeDetail(const DiskIndex& index, FileGroup group);

// The folder level shown: the roots at the top crumb (an empty trail), else the last folder's
// children or loaded listing; nothing while that listing is not loaded.
std::optional<QList<FolderNode>> folderLevel(const DiskIndex& index, const QList<FolderNode>& trail,
                                             const DiskStore& disk);

// The nodes that get a treemap tile: those above 0.2% of the whole level's bytes, at most the
// first 60.
QList<FolderNode> tiledNodes(const QList<FolderNode>& nodes);
// The squarified treemap layout: one rectangle per value, in order, filling `area` row by row
// along its shorter side. Values that add up to nothing, or an empty area, give empty rectangles.
QList<QRectF> treemapLayout(const QList<double>& values, const QRectF& area);
// Treemap tile i takes entry i mod 8.
const std::array<QColor, 8>& treemapPalette();
// A treemap tile's colours: its fill as seen on the panel the map lies on, and the ink of its
// name and of its size.
struct TileLook {
    QColor fill;
    QColor name;
    QColor size;
};
// A folder's tile is strong in `color`, a file's faint. The labels are light or dark, whichever
// stands out more from the fill, the size a little softer than the name where softer still reads.
TileLook tileLook(const QColor& color, bool isDirectory);
// Whether a tile drawn in `tile` (its rectangle less the gap) is big enough for its label.
bool tileShowsLabel(const QRectF& tile);

} // namespace DiskDisplay

QString toRaw(DiskDisplay::Mode mode);
template <> std::optional<DiskDisplay::Mode> fromRaw<DiskDisplay::Mode>(const QString& raw);
