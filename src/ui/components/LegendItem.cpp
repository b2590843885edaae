#include "ui/components/LegendItem.h"

#include "ui/Theme.h"
#include "ui/components/KitPaint.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kSwatch = 10;
constexpr qreal kSpacing = 7;

} // namespace

LegendItem::LegendItem(const QColor& color, const QString& label, const QString& value,
                       QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_label(label)
    , m_value(value)
    , m_labelFont(Font::system(13))
    , m_valueFont(Font::system(13, QFont::DemiBold))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LegendItem::setValue(const QString& value)
{
    m_value = value;
    updateGeometry();
    update();
}

QSize LegendItem::sizeHint() const
{
    const qreal width = kSwatch + kSpacing + Kit::textWidth(m_labelFont, m_label) + kSpacing
        + Kit::textWidth(m_valueFont, m_value);
    const qreal height = qMax(Kit::lineHeight(m_labelFont), kSwatch);
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void LegendItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal middle = height() / 2.0;
    painter.fillPath(Kit::roundedRect(QRectF(0, middle - kSwatch / 2, kSwatch, kSwatch), 3), m_color);

    qreal x = kSwatch + kSpacing;
    const qreal labelWidth = Kit::textWidth(m_labelFont, m_label);
    painter.setFont(m_labelFont);
    painter.setPen(Theme::textSecondary);
    painter.drawText(QRectF(x, 0, labelWidth + 1, height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_label);
    x += labelWidth + kSpacing;
    painter.setFont(m_valueFont);
    painter.setPen(Theme::textPrimary);
    painter.drawText(QRectF(x, 0, width() - x, height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_value);
}
