#include "ui/components/SymbolView.h"

#include "ui/components/KitPaint.h"

#include <QPainter>

#include <cmath>

SymbolView::SymbolView(const QString& name, qreal size, QFont::Weight weight,
                       const QColor& color, qreal frameWidth, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_size(size)
    , m_weight(weight)
    , m_color(color)
{
    const qreal width = frameWidth > 0 ? frameWidth : Kit::symbolWidth(size);
    setFixedSize(int(std::ceil(width)), int(std::ceil(size)));
}

void SymbolView::setSymbol(const QString& name)
{
    m_name = name;
    update();
}

void SymbolView::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void SymbolView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Kit::drawSymbol(painter, m_name, QRectF(rect()).center(), m_size, m_weight, m_color);
}
