#include "ui/components/KitButton.h"

#include "ui/Contrast.h"
#include "ui/Theme.h"
#include "ui/components/kit/KitPaint.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kHeight = 34;
constexpr qreal kPaddingX = 14;
constexpr qreal kIconSize = 13;
constexpr qreal kSpacing = 7;
constexpr qreal kRadius = 8;

QColor background(KitButton::Kind kind)
{
    switch (kind) {
    case KitButton::Kind::primary:
        return Theme::accent;
    case KitButton::Kind::secondary:
        return Theme::panel;
    case KitButton::Kind::gold:
        return Theme::gold;
    case KitButton::Kind::danger:
        return Theme::red;
    }
    return Theme::accent;
}

} // namespace

// The title keeps its kind's colour, white or black on gold, in every state. Where that colour
// would not read on the kind's colour the fill takes the nearest darker shade of it, rather than
// the title turning black: the button keeps its look, and the title does not change colour when
// the fill thins under the pointer.
KitButton::Look KitButton::look(Kind kind, bool hovering)
{
    const QColor content = kind == Kind::gold ? QColor(Qt::black) : Theme::textPrimary;
    return {Theme::at(Contrast::backing(background(kind), content), hovering ? 0.86 : 1.0), content};
}

KitButton::KitButton(const QString& title, const QString& icon, Kind kind, bool fill, QWidget* parent)
    : HoverButton(parent)
    , icon_(icon)
    , kind_(kind)
    , titleFont_(Font::system(13.5, QFont::DemiBold))
{
    setText(title);
    setSizePolicy(fill ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void KitButton::setTitle(const QString& title)
{
    setText(title);
    updateGeometry();
}

qreal KitButton::contentWidth() const
{
    qreal width = Kit::textWidth(titleFont_, text());
    if (!icon_.isEmpty())
        width += Kit::symbolWidth(kIconSize) + kSpacing;
    return width;
}

QSize KitButton::sizeHint() const
{
    return QSize(int(std::ceil(contentWidth() + 2 * kPaddingX)), int(kHeight));
}

QSize KitButton::minimumSizeHint() const
{
    return sizeHint();
}

void KitButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.45);

    const QRectF bounds(0, 0, width(), kHeight);
    const QPainterPath shape = Kit::roundedRect(bounds, kRadius);
    const Look colors = look(kind_, hovering());
    painter.fillPath(shape, colors.fill);
    if (kind_ == Kind::secondary)
        PanelStyle {kRadius, Qt::transparent}.paintBorder(painter, bounds);

    const QColor& content = colors.content;
    const qreal natural = contentWidth();
    qreal x = qMax(kPaddingX, (bounds.width() - natural) / 2);
    if (!icon_.isEmpty()) {
        Kit::drawSymbol(painter, icon_, QPointF(x + kIconSize / 2, bounds.center().y()), kIconSize, QFont::DemiBold,
                        content);
        x += Kit::symbolWidth(kIconSize) + kSpacing;
    }
    Kit::drawLine(painter, QRectF(x, 0, bounds.width() - kPaddingX - x, kHeight), titleFont_, content, text());
}
