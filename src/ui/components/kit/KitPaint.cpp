#include "ui/components/kit/KitPaint.h"

#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace Kit {

namespace {

constexpr qreal kSymbolOpticalScale = 1.2;

} // namespace

QFont symbolFont(qreal size, QFont::Weight weight)
{
    QFont font = Symbols::font(Font::toQtPoints(size * kSymbolOpticalScale));
    font.setWeight(weight);
    return font;
}

qreal symbolWidth(qreal size)
{
    return size;
}

void drawSymbol(QPainter& painter, const QString& name, QPointF centre, qreal size, QFont::Weight weight,
                const QColor& color)
{
    const auto glyph = Symbols::glyph(name);
    if (!glyph)
        return;
    const QFont font = symbolFont(size, weight);
    const QFontMetricsF metrics(font);
    const QString text(*glyph);
    // The icon font draws each glyph on its em square above the baseline; centre that square.
    const qreal width = metrics.horizontalAdvance(text);
    const QPointF baseline(centre.x() - width / 2, centre.y() + (metrics.ascent() - metrics.descent()) / 2);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(baseline, text);
    painter.restore();
}

QPainterPath roundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath capsule(const QRectF& rect)
{
    const qreal radius = qMin(rect.width(), rect.height()) / 2;
    return roundedRect(rect, radius);
}

qreal textWidth(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

qreal lineHeight(const QFont& font)
{
    return QFontMetricsF(font).height();
}

void drawLine(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& color, const QString& text)
{
    const QFontMetricsF metrics(font);
    const QString shown = metrics.horizontalAdvance(text) <= rect.width() + 0.01
        ? text
        : metrics.elidedText(text, Qt::ElideRight, rect.width());
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter.restore();
}

} // namespace Kit
