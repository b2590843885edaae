#include "ui/components/ElidedText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

ElidedText::ElidedText(const QString& text, const QFont& font, const QColor& color, Qt::TextElideMode mode,
                       QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(color)
    , m_mode(mode)
{
    setFont(font);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedText::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void ElidedText::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void ElidedText::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QSize ElidedText::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return QSize(int(std::ceil(metrics.horizontalAdvance(m_text))), int(std::ceil(metrics.height())));
}

QSize ElidedText::minimumSizeHint() const
{
    return QSize(0, int(std::ceil(QFontMetricsF(font()).height())));
}

void ElidedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetricsF metrics(font());
    // A text that fits is never touched: rounding in the width must not cost it a letter.
    const QString shown = metrics.horizontalAdvance(m_text) <= width() + 0.01
        ? m_text
        : metrics.elidedText(m_text, m_mode, width());
    painter.setPen(m_color);
    painter.drawText(QRectF(rect()), m_alignment | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}
