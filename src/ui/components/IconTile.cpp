#include "ui/components/IconTile.h"

#include "ui/Theme.h"
#include "ui/components/KitPaint.h"

#include <QPainter>

#include <cmath>

IconTile::IconTile(const QString& symbol, const QColor& color, qreal size, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_color(color)
    , m_size(size)
{
    setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
}

void IconTile::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    update();
}

void IconTile::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void IconTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, m_size, m_size);
    painter.fillPath(Kit::roundedRect(square, m_size * 0.25), Theme::at(m_color, 0.16));
    Kit::drawSymbol(painter, m_symbol, square.center(), m_size * 0.46, QFont::Medium, m_color);
}
