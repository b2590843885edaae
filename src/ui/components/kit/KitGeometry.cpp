/*
 * Turns plain numbers into positions and sizes for a meter, a stacked bar, a sparkline and a
 * wrapping flow, keeping no state between calls. The chart functions pass their values through
 * finiteOrZero before any arithmetic. The stacked bar and the sparkline also hold their divisor
 * above zero, so all-zero data needs no case of its own.
 */
#include "ui/components/kit/KitGeometry.h"

#include <algorithm>
#include <cmath>

namespace KitGeometry {

namespace {

constexpr qreal kSegmentGap = 2;
constexpr qreal kSegmentMinimum = 2;
constexpr double kLowestTop = 0.0001;

double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

MeterBar meterBar(double value, qreal width, qreal height)
{
    const double fraction = std::clamp(finiteOrZero(value), 0.0, 1.0);
    // A value of 0.01 in a meter 200 by 8 gives 2, raised to 8. Zero gets that width too, so only
    // the opacity hides it.
    return MeterBar {std::max(width * fraction, height), fraction > 0 ? 1.0 : 0.0};
}

QList<BarSpan> stackedBarSpans(const QList<double>& values, qreal width)
{
    double sum = 0;
    for (double value : values)
        sum += std::max(0.0, finiteOrZero(value));
    const qreal room = width - kSegmentGap * values.size();
    // Four values of 25 in a width of 108 leave room for 100, so the scale is 1 and they start at
    // 0, 27, 54 and 81. The divisor is at least 1, so values summing to 0.5 fill only half the
    // room.
    const double scale = room / std::max(sum, 1.0);

    QList<BarSpan> spans;
    qreal x = 0;
    for (int i = 0; i < values.size(); ++i) {
        const double value = finiteOrZero(values[i]);
        if (value <= 0)
            continue;
        const qreal segment = std::max(value * scale, kSegmentMinimum);
        // The index counts skipped values too, so it still points into the caller's list.
        spans.append({i, x, segment});
        x += segment + kSegmentGap;
    }
    return spans;
}

QList<QPointF> sparklinePoints(const QList<double>& values, std::optional<double> ceiling, QSizeF size)
{
    if (values.size() < 2)
        return {};
    double top = 0;
    if (ceiling && std::isfinite(*ceiling)) {
        top = *ceiling;
    } else {
        top = finiteOrZero(values.front());
        for (double value : values)
            top = std::max(top, finiteOrZero(value));
    }
    top = std::max(top, kLowestTop);

    const qreal step = size.width() / (values.size() - 1);
    QList<QPointF> points;
    points.reserve(values.size());
    for (int i = 0; i < values.size(); ++i) {
        const double ratio = finiteOrZero(values[i]) / top;
        // With a top of 10 and a height of 40, 5 lands at y 20, 0 or less at 40, and 10 or more at
        // 0.
        const double f = ratio <= 0 ? 1.0 : 1.0 - std::min(ratio, 1.0);
        points.append(QPointF(step * i, size.height() * f));
    }
    return points;
}

FlowPlacement flowPlace(const QList<QSizeF>& sizes, qreal available, qreal spacing, qreal lineSpacing)
{
    FlowPlacement result;
    qreal x = 0;
    qreal y = 0;
    qreal rowHeight = 0;
    for (const QSizeF& size : sizes) {
        if (x > 0 && x + size.width() > available) {
            y += rowHeight + lineSpacing;
            x = 0;
            rowHeight = 0;
        }
        result.origins.append(QPointF(x, y));
        rowHeight = std::max(rowHeight, size.height());
        x += size.width() + spacing;
        // Taking the spacing off again leaves out the gap after a row's last child: widths 40 and
        // 40 spaced by 10 make 90.
        result.width = std::max(result.width, x - spacing);
    }
    result.height = y + rowHeight;
    return result;
}

} // namespace KitGeometry
