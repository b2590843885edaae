#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

// Drawing helpers shared by the kit's painted pieces.
namespace Kit {

// The symbol font for a symbol of `size` logical pixels, optically matched (see drawSymbol).
QFont symbolFont(qreal size, QFont::Weight weight);
// The room a symbol of `size` takes in a row: a square of that size.
qreal symbolWidth(qreal size);
// Draws the glyph of `name` centred on `centre`; an unknown name draws nothing. Material
// glyphs leave a wider margin inside their em square than the platform symbols they stand in
// for, so they are drawn a fifth larger to look the same size; the room they take stays `size`.
void drawSymbol(QPainter& painter, const QString& name, QPointF centre, qreal size, QFont::Weight weight,
                const QColor& color);

// A rounded rectangle, and a capsule: corner radius half the shorter side.
QPainterPath roundedRect(const QRectF& rect, qreal radius);
QPainterPath capsule(const QRectF& rect);

// A one-line text's natural width and the height of its line.
qreal textWidth(const QFont& font, const QString& text);
qreal lineHeight(const QFont& font);
// One line of `text` as shown in `width`: whole when it fits, else cut with an ellipsis. The last
// `keptEnding` characters (the word that carries the meaning, say) stay whole and the cut goes
// into what comes before them, unless even they do not fit.
QString elided(const QFont& font, const QString& text, qreal width, qsizetype keptEnding = 0);
// Draws one line of text left-aligned in `rect`, vertically centred, cut with an ellipsis when
// it does not fit.
void drawLine(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& color, const QString& text);

} // namespace Kit
