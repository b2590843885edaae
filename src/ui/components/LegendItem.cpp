/*
 * Measures and paints a rounded colour square, a label and a bolder value on one line. sizeHint
 * adds up the same widths and gaps that paintEvent steps through, so a change to one needs the
 * matching change in the other. After construction only the value can change, through setValue.
 */
#include "ui/components/LegendItem.h"

#include "ui/Theme.h"
#include "ui/components/kit/KitAccessible.h"
#include "ui/components/kit/KitPaint.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kSwatch = 10;
constexpr qreal kSpacing = 7;

} // namespace

LegendItem::LegendItem(const QColor& color, const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent)
    , color_(color)
    , label_(label)
    , value_(value)
    , labelFont_(Font::system(13))
    , valueFont_(Font::system(13, QFont::DemiBold))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LegendItem::setValue(const QString& value)
{
    if (value == value_)
        return;
    // Built while value_ still holds the old text and destroyed on return, so its lifetime spans
    // the change.
    const Kit::ShownChange change(this, Kit::ShownChange::Kind::words);
    value_ = value;
    updateGeometry();
    update();
}

QSize LegendItem::sizeHint() const
{
    const qreal width
        = kSwatch + kSpacing + Kit::textWidth(labelFont_, label_) + kSpacing + Kit::textWidth(valueFont_, value_);
    const qreal height = qMax(Kit::lineHeight(labelFont_), kSwatch);
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void LegendItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal middle = height() / 2.0;
    painter.fillPath(Kit::roundedRect(QRectF(0, middle - kSwatch / 2, kSwatch, kSwatch), 3), color_);

    qreal x = kSwatch + kSpacing;
    const qreal labelWidth = Kit::textWidth(labelFont_, label_);
    painter.setFont(labelFont_);
    painter.setPen(Theme::textSecondary);
    // The extra point is slack against clipping by rounding. x then moves on by labelWidth alone,
    // which keeps the value where sizeHint counted it.
    painter.drawText(QRectF(x, 0, labelWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     label_);
    x += labelWidth + kSpacing;
    painter.setFont(valueFont_);
    painter.setPen(Theme::textPrimary);
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     value_);
}
