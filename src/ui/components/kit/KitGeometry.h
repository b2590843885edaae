#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <optional>

// The arithmetic of the kit's charts and flow layout, free of widgets so that it can be checked
// number by number. Non-finite inputs never reach the arithmetic: a meter or a stacked-bar
// segment given one counts as empty, a sparkline value as 0.
namespace KitGeometry {

struct MeterBar {
    qreal width; // from the leading edge
    qreal opacity; // 0 hides the bar and leaves the bare track
};
// The bar of a meter `width` by `height` showing `value` (a fraction, clamped to 0...1); a small
// positive value still shows a round dot `height` wide.
MeterBar meterBar(double value, qreal width, qreal height);

struct BarSpan {
    int index; // of the segment in the list given
    qreal x;
    qreal width;
};
// The drawn segments of a stacked bar `width` wide, in order. Each of the N given segments
// reserves a 2-point gap; a positive segment is never narrower than 2 points.
QList<BarSpan> stackedBarSpans(const QList<double>& values, qreal width);

// The points of a sparkline drawn in `size` (origin top-left, y down); `ceiling`, when given,
// is the value drawn on the top edge. Fewer than two values give no points.
QList<QPointF> sparklinePoints(const QList<double>& values, std::optional<double> ceiling, QSizeF size);

struct FlowPlacement {
    QList<QPointF> origins;
    qreal width = 0; // the widest row
    qreal height = 0; // the bottom of the last row
};
// Places children of the given natural sizes left to right, wrapping to a new row when the next
// one would pass `available` (a child first in its row stays even when it is wider).
FlowPlacement flowPlace(const QList<QSizeF>& sizes, qreal available, qreal spacing, qreal lineSpacing);

} // namespace KitGeometry
