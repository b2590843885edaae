/*
 * Measures and paints symbols, single lines of text and rounded outlines. Text is shortened by
 * elided before drawLine paints it, while drawSymbol measures its glyph in the font from
 * symbolFont and works out a baseline from that. Both drawing functions save and restore the
 * painter, so the caller's font and pen survive them.
 */
#include "ui/components/kit/KitPaint.h"

#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace Kit {

namespace {

constexpr qreal kSymbolOpticalScale = 1.2;

} // namespace

QFont symbolFont(qreal size, QFont::Weight weight)
{
    // The enlargement happens here and not in symbolWidth: a symbol of 20 is drawn at 24 but still
    // takes 20 in a row.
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
    // drawText wants the left end of the baseline, with y growing downwards. An ascent of 18 and a
    // descent of 6 put the baseline 6 below the centre, so the line reaches 12 either way.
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

QString elided(const QFont& font, const QString& text, qreal width, qsizetype keptEnding)
{
    const QFontMetricsF metrics(font);
    // A text that fits is never touched: rounding in the width must not cost it a letter.
    if (metrics.horizontalAdvance(text) <= width + 0.01)
        return text;
    // The clamp makes a negative count keep nothing and a count beyond the text keep all of it.
    const QString ending = text.right(std::clamp<qsizetype>(keptEnding, 0, text.size()));
    const qreal endingWidth = metrics.horizontalAdvance(ending);
    // With no ending to keep, or no room for it beside an ellipsis, the whole text is cut at its
    // right end.
    if (ending.isEmpty() || endingWidth + metrics.horizontalAdvance(QChar(0x2026)) > width)
        return metrics.elidedText(text, Qt::ElideRight, width);
    // The head gets what the ending leaves: in a width of 100 with an ending of 30, it is cut to
    // 70.
    QString head = metrics.elidedText(text.chopped(ending.size()), Qt::ElideRight, width - endingWidth);
    // "of 23.54…", not "of 23.54 …".
    while (head.size() > 1 && head.endsWith(QChar(0x2026)) && head.at(head.size() - 2).isSpace())
        head.remove(head.size() - 2, 1);
    return head + ending;
}

void drawLine(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& color, const QString& text)
{
    const QString shown = elided(font, text, rect.width());
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter.restore();
}

} // namespace Kit
