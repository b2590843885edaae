#include "ui/components/Badge.h"

#include "ui/Theme.h"
#include "ui/components/KitPaint.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kPaddingX = 8;
constexpr qreal kPaddingY = 3.5;
constexpr qreal kIconSize = 9;
constexpr qreal kSpacing = 4;

} // namespace

Badge::Badge(const QString& text, const QColor& color, const QString& icon, QWidget* parent)
    : QWidget(parent)
    , m_text(text.toUpper())
    , m_color(color)
    , m_icon(icon)
    , m_font(Font::system(10.5, QFont::Bold))
{
    m_font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Badge::setText(const QString& text)
{
    m_text = text.toUpper();
    updateGeometry();
    update();
}

void Badge::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QSize Badge::sizeHint() const
{
    qreal width = Kit::textWidth(m_font, m_text) + 2 * kPaddingX;
    if (!m_icon.isEmpty())
        width += Kit::symbolWidth(kIconSize) + kSpacing;
    const qreal height = qMax(Kit::lineHeight(m_font), kIconSize) + 2 * kPaddingY;
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void Badge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    painter.fillPath(Kit::capsule(bounds), Theme::at(m_color, 0.16));

    qreal x = kPaddingX;
    if (!m_icon.isEmpty()) {
        Kit::drawSymbol(painter, m_icon, QPointF(x + kIconSize / 2, bounds.center().y()), kIconSize,
                        QFont::Bold, m_color);
        x += Kit::symbolWidth(kIconSize) + kSpacing;
    }
    painter.setFont(m_font);
    painter.setPen(m_color);
    painter.drawText(QRectF(x, 0, bounds.width() - x, bounds.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}
