#include "ui/components/Badge.h"

#include "ui/Contrast.h"
#include "ui/Theme.h"
#include "ui/components/kit/KitAccessible.h"
#include "ui/components/kit/KitPaint.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kPaddingX = 8;
constexpr qreal kPaddingY = 3.5;
constexpr qreal kIconSize = 9;
constexpr qreal kSpacing = 4;

// The lightest surface a badge sits on: a panel row lit by the pointer. Light text that reads on
// its capsule there reads on the capsule over every darker surface too.
QColor lightestSurface()
{
    return Contrast::over(QColor::fromRgbF(1, 1, 1, 0.03f), Theme::panel);
}

} // namespace

// The text keeps the badge's own hue, a lighter shade of it where the hue itself would not read.
Badge::Look Badge::look(const QColor& color)
{
    const QColor capsule = Theme::at(color, 0.16);
    return {capsule, Contrast::readable(color, Contrast::over(capsule, lightestSurface()))};
}

Badge::Badge(const QString& text, const QColor& color, const QString& icon, QWidget* parent)
    : QWidget(parent)
    , words_(text)
    , text_(text.toUpper())
    , color_(color)
    , icon_(icon)
    , font_(Font::system(10.5, QFont::Bold))
{
    font_.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Badge::setText(const QString& text)
{
    if (text == words_)
        return;
    const Kit::ShownChange change(this, Kit::ShownChange::Kind::words);
    words_ = text;
    text_ = text.toUpper();
    updateGeometry();
    update();
}

void Badge::setColor(const QColor& color)
{
    color_ = color;
    update();
}

QSize Badge::sizeHint() const
{
    qreal width = Kit::textWidth(font_, text_) + 2 * kPaddingX;
    if (!icon_.isEmpty())
        width += Kit::symbolWidth(kIconSize) + kSpacing;
    const qreal height = qMax(Kit::lineHeight(font_), kIconSize) + 2 * kPaddingY;
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void Badge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    const Look colors = look(color_);
    painter.fillPath(Kit::capsule(bounds), colors.capsule);

    qreal x = kPaddingX;
    if (!icon_.isEmpty()) {
        Kit::drawSymbol(painter, icon_, QPointF(x + kIconSize / 2, bounds.center().y()), kIconSize, QFont::Bold,
                        colors.text);
        x += Kit::symbolWidth(kIconSize) + kSpacing;
    }
    painter.setFont(font_);
    painter.setPen(colors.text);
    painter.drawText(QRectF(x, 0, bounds.width() - x, bounds.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text_);
}
