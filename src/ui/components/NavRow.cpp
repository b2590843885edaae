#include "ui/components/NavRow.h"

#include "ui/Theme.h"
#include "ui/components/KitPaint.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kPaddingX = 18;
constexpr qreal kPaddingY = 11;
constexpr qreal kSpacing = 12;
constexpr qreal kIconSize = 16;
constexpr qreal kIconFrame = 22;
constexpr qreal kSpacerMinimum = 8;
constexpr qreal kChevronSize = 11;
constexpr qreal kLineSpacing = 2;

} // namespace

NavRow::NavRow(const QString& icon, const QColor& color, const QString& title,
               const QString& subtitle, const QString& value, bool fill, QWidget* parent)
    : HoverButton(parent)
    , m_icon(icon)
    , m_color(color)
    , m_subtitle(subtitle)
    , m_value(value)
    , m_titleFont(Font::system(15, QFont::Medium))
    , m_subtitleFont(Font::system(12.5))
    , m_valueFont(Font::system(15, QFont::DemiBold))
{
    setText(title);
    setSizePolicy(QSizePolicy::Expanding, fill ? QSizePolicy::Expanding : QSizePolicy::Fixed);
}

void NavRow::setSubtitle(const QString& subtitle)
{
    m_subtitle = subtitle;
    updateGeometry();
    update();
}

void NavRow::setValue(const QString& value)
{
    m_value = value;
    updateGeometry();
    update();
}

qreal NavRow::fixedWidth() const
{
    // Row spacing falls on both sides of the flexible space, as between any two children.
    return 2 * kPaddingX + kIconFrame + kSpacing + kSpacing + kSpacerMinimum + kSpacing
        + Kit::textWidth(m_valueFont, m_value) + kSpacing + Kit::symbolWidth(kChevronSize);
}

QSize NavRow::sizeHint() const
{
    const qreal texts = qMax(Kit::textWidth(m_titleFont, text()), Kit::textWidth(m_subtitleFont, m_subtitle));
    const qreal column = Kit::lineHeight(m_titleFont) + kLineSpacing + Kit::lineHeight(m_subtitleFont);
    const qreal height = std::max({column, Kit::lineHeight(m_valueFont), kIconSize}) + 2 * kPaddingY;
    return QSize(int(std::ceil(fixedWidth() + texts)), int(std::ceil(height)));
}

QSize NavRow::minimumSizeHint() const
{
    return QSize(int(std::ceil(fixedWidth())), sizeHint().height());
}

void NavRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hovering())
        painter.fillRect(rect(), Theme::at(Qt::white, 0.03));

    const qreal middle = height() / 2.0;
    qreal x = kPaddingX;
    Kit::drawSymbol(painter, m_icon, QPointF(x + kIconFrame / 2, middle), kIconSize, QFont::Medium, m_color);
    x += kIconFrame + kSpacing;

    const qreal right = width() - kPaddingX;
    const qreal chevronX = right - Kit::symbolWidth(kChevronSize);
    Kit::drawSymbol(painter, QStringLiteral("chevron.right"),
                    QPointF(chevronX + kChevronSize / 2, middle), kChevronSize, QFont::DemiBold,
                    Theme::textTertiary);
    const qreal valueWidth = Kit::textWidth(m_valueFont, m_value);
    const qreal valueX = chevronX - kSpacing - valueWidth;
    Kit::drawLine(painter, QRectF(valueX, 0, valueWidth + 1, height()), m_valueFont,
                  Theme::textPrimary, m_value);

    const qreal columnWidth = qMax<qreal>(0, valueX - kSpacing - kSpacerMinimum - kSpacing - x);
    const qreal titleHeight = Kit::lineHeight(m_titleFont);
    const qreal subtitleHeight = Kit::lineHeight(m_subtitleFont);
    const qreal top = middle - (titleHeight + kLineSpacing + subtitleHeight) / 2;
    Kit::drawLine(painter, QRectF(x, top, columnWidth, titleHeight), m_titleFont,
                  Theme::textPrimary, text());
    Kit::drawLine(painter, QRectF(x, top + titleHeight + kLineSpacing, columnWidth, subtitleHeight),
                  m_subtitleFont, Theme::textSecondary, m_subtitle);
}
