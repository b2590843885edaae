/*
 * Holds one symbol's look and draws it in the middle of a widget whose size is fixed at
 * construction, so changing the symbol or colour repaints but never resizes.
 */
#include "ui/components/SymbolView.h"

#include "ui/components/kit/KitPaint.h"

#include <QPainter>

#include <cmath>

SymbolView::SymbolView(const QString& name, qreal size, QFont::Weight weight, const QColor& color, qreal frameWidth,
                       QWidget* parent)
    : QWidget(parent)
    , name_(name)
    , size_(size)
    , weight_(weight)
    , color_(color)
{
    // A width of zero or less counts as not given. Fractions round up below: 13.5 takes 14.
    const qreal width = frameWidth > 0 ? frameWidth : Kit::symbolWidth(size);
    setFixedSize(int(std::ceil(width)), int(std::ceil(size)));
}

void SymbolView::setSymbol(const QString& name)
{
    name_ = name;
    update();
}

void SymbolView::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void SymbolView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Kit::drawSymbol(painter, name_, QRectF(rect()).center(), size_, weight_, color_);
}
