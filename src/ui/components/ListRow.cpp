#include "ui/components/ListRow.h"

#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

const QColor kHoverFill = QColor::fromRgbF(1, 1, 1, 0.03f);

} // namespace

ListRow::ListRow(int height, QWidget* parent)
    : HoverButton(parent)
    , m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(18, 0, 18, 0);
    m_row->setSpacing(12);
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ListRow::addPassive(QWidget* part, int stretch, Qt::Alignment alignment)
{
    part->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_row->addWidget(part, stretch, alignment);
}

void ListRow::setHoverOnly(QWidget* part)
{
    m_hoverOnly = part;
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
    if (m_hoverOnly)
        m_hoverOnly->setVisible(true);
}

void ListRow::leaveEvent(QEvent* event)
{
    HoverButton::leaveEvent(event);
    if (m_hoverOnly)
        m_hoverOnly->setVisible(false);
}
