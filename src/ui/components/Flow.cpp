#include "ui/components/Flow.h"

#include "ui/components/KitGeometry.h"

#include <QWidget>

#include <cmath>
#include <limits>

Flow::Flow(qreal spacing, qreal lineSpacing, QWidget* parent)
    : QLayout(parent)
    , m_spacing(spacing)
    , m_lineSpacing(lineSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

Flow::~Flow()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void Flow::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int Flow::count() const
{
    return int(m_items.size());
}

QLayoutItem* Flow::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem* Flow::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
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
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            sizes.append(QSizeF(item->sizeHint()));
    }
    return sizes;
}

int Flow::heightForWidth(int width) const
{
    const auto placement = KitGeometry::flowPlace(itemSizes(), width, m_spacing, m_lineSpacing);
    return int(std::ceil(placement.height));
}

QSize Flow::sizeHint() const
{
    const auto placement = KitGeometry::flowPlace(
        itemSizes(), std::numeric_limits<qreal>::infinity(), m_spacing, m_lineSpacing);
    return QSize(int(std::ceil(placement.width)), int(std::ceil(placement.height)));
}

void Flow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const auto placement = KitGeometry::flowPlace(itemSizes(), rect.width(), m_spacing, m_lineSpacing);
    qsizetype placed = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QPointF origin = placement.origins[placed++];
        item->setGeometry(QRect(rect.topLeft() + origin.toPoint(), item->sizeHint()));
    }
}
