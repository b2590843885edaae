/*
 * Lays out parts in a clickable row and ties a faint fill and one optional part to the pointer
 * being over it.
 */
#include "ui/components/ListRow.h"

#include "ui/Theme.h"
#include "ui/components/kit/KitRows.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

const QColor kHoverFill = QColor::fromRgbF(1, 1, 1, 0.03f);

} // namespace

ListRow::ListRow(int height, QWidget* parent)
    : HoverButton(parent)
    , row_(new QHBoxLayout(this))
{
    row_->setContentsMargins(18, 0, 18, 0);
    row_->setSpacing(12);
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Kit::markRow(this);
}

void ListRow::addPassive(QWidget* part, int stretch, Qt::Alignment alignment)
{
    // Mouse events skip the part and its children, so a control that needs its own clicks has to
    // be added through row() instead.
    part->setAttribute(Qt::WA_TransparentForMouseEvents);
    row_->addWidget(part, stretch, alignment);
}

void ListRow::setHoverOnly(QWidget* part)
{
    hoverOnly_ = part;
    // Set at once, because the pointer may already be over the row and no enter event would then
    // follow.
    part->setVisible(hovering());
}

void ListRow::paintEvent(QPaintEvent*)
{
    if (!hovering())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), kHoverFill);
}

void ListRow::enterEvent(QEnterEvent* event)
{
    HoverButton::enterEvent(event);
    if (hoverOnly_)
        hoverOnly_->setVisible(true);
}

void ListRow::leaveEvent(QEvent* event)
{
    HoverButton::leaveEvent(event);
    if (hoverOnly_)
        hoverOnly_->setVisible(false);
}
