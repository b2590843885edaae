#include "ui/components/KitButton.h"

#include "ui/Theme.h"
#include "ui/components/KitPaint.h"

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

KitButton::KitButton(const QString& title, const QString& icon, Kind kind, bool fill,
                     QWidget* parent)
    : HoverButton(parent)
    , m_icon(icon)
    , m_kind(kind)
    , m_titleFont(Font::system(13.5, QFont::DemiBold))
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
    qreal width = Kit::textWidth(m_titleFont, text());
    if (!m_icon.isEmpty())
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
    painter.fillPath(shape, Theme::at(background(m_kind), hovering() ? 0.86 : 1.0));
    if (m_kind == Kind::secondary)
        PanelStyle{kRadius, Qt::transparent}.paintBorder(painter, bounds);

    const QColor content = m_kind == Kind::gold ? QColor(Qt::black) : Theme::textPrimary;
    const qreal natural = contentWidth();
    qreal x = qMax(kPaddingX, (bounds.width() - natural) / 2);
    if (!m_icon.isEmpty()) {
        Kit::drawSymbol(painter, m_icon, QPointF(x + kIconSize / 2, bounds.center().y()), kIconSize,
                        QFont::DemiBold, content);
        x += Kit::symbolWidth(kIconSize) + kSpacing;
    }
    Kit::drawLine(painter, QRectF(x, 0, bounds.width() - kPaddingX - x, kHeight), m_titleFont,
                  content, text());
}
