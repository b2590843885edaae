#include "ui/screens/disk/Donut.h"

#include "ui/Theme.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kLineWidth = 34;
constexpr qreal kPadding = 17;
constexpr int kLargest = 250;
// The gap after each arc, as a part of a whole turn.
constexpr double kGap = 0.003;

QPen ringPen(const QColor& color)
{
    QPen pen(color, kLineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

} // namespace

Donut::Donut(QWidget* center, QWidget* parent)
    : QWidget(parent)
    , center_(center)
{
    // Placed by hand: a layout of its own would decide the ring's height instead of its width.
    center_->setParent(this);
    setMaximumSize(kLargest, kLargest);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void Donut::setSlices(const QList<DiskDisplay::Slice>& slices, double total)
{
    slices_ = slices;
    total_ = total;
    update();
}

QSize Donut::sizeHint() const
{
    return QSize(kLargest, kLargest);
}

bool Donut::hasHeightForWidth() const
{
    return true;
}

int Donut::heightForWidth(int width) const
{
    return std::min(width, kLargest);
}

bool Donut::event(QEvent* event)
{
    // A change of the centre's texts asks its parent for a new layout.
    if (event->type() == QEvent::LayoutRequest)
        placeCenter();
    return QWidget::event(event);
}

void Donut::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCenter();
}

void Donut::placeCenter()
{
    const QSize natural = center_->sizeHint();
    center_->setGeometry((width() - natural.width()) / 2, (height() - natural.height()) / 2, natural.width(),
                         natural.height());
}

QRectF Donut::square() const
{
    const qreal side = std::min(width(), height());
    return QRectF((width() - side) / 2, (height() - side) / 2, side, side);
}

void Donut::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke straddles the circle, so the ring's outer edge meets the padding.
    const QRectF circle = square().adjusted(kPadding, kPadding, -kPadding, -kPadding);
    if (circle.width() <= 0)
        return;
    painter.setPen(ringPen(Theme::track));
    painter.drawEllipse(circle);
    for (const DiskDisplay::Arc& arc : DiskDisplay::arcs(slices_, total_)) {
        const double end = std::max(arc.start, arc.end - kGap);
        if (end <= arc.start)
            continue;
        painter.setPen(ringPen(arc.color));
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock.
        const int startAngle = int(std::lround((90.0 - arc.start * 360.0) * 16));
        const int span = -int(std::lround((end - arc.start) * 360.0 * 16));
        painter.drawArc(circle, startAngle, span);
    }
}
