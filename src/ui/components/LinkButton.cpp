/*
 * Draws an optional icon and a title as a button without a background. The title is kept in the
 * base button's text, which sizeHint and paintEvent both read, while contentColor picks one colour
 * for icon and title at each repaint. The width can shrink from sizeHint to minimumSizeHint; both
 * give the same height.
 */
#include "ui/components/LinkButton.h"

#include "ui/Theme.h"
#include "ui/components/kit/KitPaint.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kIconSize = 12;
constexpr qreal kSpacing = 6;

} // namespace

LinkButton::LinkButton(const QString& title, const QString& icon, bool accent, QWidget* parent)
    : HoverButton(parent)
    , icon_(icon)
    , accent_(accent)
    , titleFont_(Font::system(13, QFont::DemiBold))
{
    setText(title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void LinkButton::setTitle(const QString& title)
{
    setText(title);
    updateGeometry();
}

QColor LinkButton::contentColor() const
{
    // Tested first, so a disabled button stays faint even with accent_ set or the pointer over it.
    if (!isEnabled())
        return Theme::textTertiary;
    if (hovering() || accent_)
        return Theme::accent;
    return Theme::textPrimary;
}

QSize LinkButton::sizeHint() const
{
    qreal width = Kit::textWidth(titleFont_, text());
    // Without an icon its gap goes too, just as paintEvent then starts the title at 0.
    if (!icon_.isEmpty())
        width += Kit::symbolWidth(kIconSize) + kSpacing;
    const qreal height = qMax(Kit::lineHeight(titleFont_), kIconSize);
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

QSize LinkButton::minimumSizeHint() const
{
    // The title may be cut down to its ellipsis; the icon stays whole.
    const qreal icon = icon_.isEmpty() ? 0 : Kit::symbolWidth(kIconSize) + kSpacing;
    return QSize(int(std::ceil(icon + Kit::textWidth(titleFont_, QStringLiteral("…")))), sizeHint().height());
}

void LinkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = contentColor();
    qreal x = 0;
    if (!icon_.isEmpty()) {
        Kit::drawSymbol(painter, icon_, QPointF(kIconSize / 2, height() / 2.0), kIconSize, QFont::DemiBold, color);
        x += Kit::symbolWidth(kIconSize) + kSpacing;
    }
    Kit::drawLine(painter, QRectF(x, 0, width() - x, height()), titleFont_, color, text());
}
