/*
 * Draws one line of text and shortens it only at paint time, so the full text stays available to
 * callers and to the size hint. A new text asks for a new layout as well as a repaint; a new
 * colour or alignment leaves the size alone and only repaints.
 */
#include "ui/components/ElidedText.h"

#include "ui/components/kit/KitAccessible.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

ElidedText::ElidedText(const QString& text, const QFont& font, const QColor& color, Qt::TextElideMode mode,
                       QWidget* parent)
    : QWidget(parent)
    , text_(text)
    , color_(color)
    , mode_(mode)
{
    setFont(font);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedText::setText(const QString& text)
{
    if (text == text_)
        return;
    // Created before the text is replaced and alive until the function returns, so it spans the
    // whole change.
    const Kit::ShownChange change(this, Kit::ShownChange::Kind::words);
    text_ = text;
    updateGeometry();
    update();
}

void ElidedText::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void ElidedText::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    update();
}

QSize ElidedText::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return QSize(int(std::ceil(metrics.horizontalAdvance(text_))), int(std::ceil(metrics.height())));
}

// The zero width lets a layout squeeze the text, which is then elided; otherwise a long path would
// hold its row open. The height never gives way.
QSize ElidedText::minimumSizeHint() const
{
    return QSize(0, int(std::ceil(QFontMetricsF(font()).height())));
}

void ElidedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetricsF metrics(font());
    // A text that fits is never touched: rounding in the width must not cost it a letter.
    const QString shown
        = metrics.horizontalAdvance(text_) <= width() + 0.01 ? text_ : metrics.elidedText(text_, mode_, width());
    painter.setPen(color_);
    painter.drawText(QRectF(rect()), alignment_ | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}
