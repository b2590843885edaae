/*
 * Draws the tile afresh from its stored symbol, colour and side on each paint; the setters just
 * store a value and request a repaint, since the size is fixed at construction.
 */
#include "ui/components/IconTile.h"

#include "ui/Theme.h"
#include "ui/components/kit/KitPaint.h"

#include <QPainter>

#include <cmath>

IconTile::IconTile(const QString& symbol, const QColor& color, qreal size, QWidget* parent)
    : QWidget(parent)
    , symbol_(symbol)
    , color_(color)
    , size_(size)
{
    // Rounded up so a fractional side is not cut off: 30.5 gives a 31-pixel widget.
    setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
}

void IconTile::setSymbol(const QString& symbol)
{
    symbol_ = symbol;
    update();
}

void IconTile::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void IconTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, size_, size_);
    // Corners and symbol scale with the side: at 40, radius 10 and symbol 18.4.
    painter.fillPath(Kit::roundedRect(square, size_ * 0.25), Theme::at(color_, 0.16));
    Kit::drawSymbol(painter, symbol_, square.center(), size_ * 0.46, QFont::Medium, color_);
}
