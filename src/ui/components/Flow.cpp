/*
 * Wraps items into rows by asking one geometry helper for their places. The height for a width,
 * the natural size and the actual placing all use the same measured sizes and spacings, so the
 * height promised for a width matches the rows laid out in it. Empty items, such as hidden
 * widgets, take no room.
 */
#include "ui/components/Flow.h"

#include "ui/components/kit/KitGeometry.h"

#include <QWidget>

#include <cmath>
#include <limits>

Flow::Flow(qreal spacing, qreal lineSpacing, QWidget* parent)
    : QLayout(parent)
    , spacing_(spacing)
    , lineSpacing_(lineSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items but not the widgets in them, which are left to their parent.
Flow::~Flow()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void Flow::addItem(QLayoutItem* item)
{
    items_.append(item);
}

int Flow::count() const
{
    return int(items_.size());
}

QLayoutItem* Flow::itemAt(int index) const
{
    // Gives null for an index out of range, which is how Qt's walk over a layout finds its end.
    return items_.value(index);
}

QLayoutItem* Flow::takeAt(int index)
{
    if (index < 0 || index >= items_.size())
        return nullptr;
    return items_.takeAt(index);
}

Qt::Orientations Flow::expandingDirections() const
{
    return Qt::Horizontal;
}

bool Flow::hasHeightForWidth() const
{
    return true;
}

QList<QSizeF> Flow::itemSizes() const
{
    // Measured afresh on every pass: items change their natural size with their texts.
    QList<QSizeF> sizes;
    for (QLayoutItem* item : items_) {
        if (!item->isEmpty())
            sizes.append(QSizeF(item->sizeHint()));
    }
    return sizes;
}

int Flow::heightForWidth(int width) const
{
    const auto placement = KitGeometry::flowPlace(itemSizes(), width, spacing_, lineSpacing_);
    return int(std::ceil(placement.height));
}

QSize Flow::sizeHint() const
{
    const auto placement
        = KitGeometry::flowPlace(itemSizes(), std::numeric_limits<qreal>::infinity(), spacing_, lineSpacing_);
    return QSize(int(std::ceil(placement.width)), int(std::ceil(placement.height)));
}

void Flow::setGeometry(const QRect& rect)
{
    // The base class stores the rectangle that geometry() reports.
    QLayout::setGeometry(rect);
    const auto placement = KitGeometry::flowPlace(itemSizes(), rect.width(), spacing_, lineSpacing_);
    // Counts only items that are not empty, to stay in step with the measured sizes: with the
    // second of three hidden, the third takes origin 1.
    qsizetype placed = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        const QPointF origin = placement.origins[placed++];
        item->setGeometry(QRect(rect.topLeft() + origin.toPoint(), item->sizeHint()));
    }
}
