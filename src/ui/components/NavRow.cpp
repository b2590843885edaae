/*
 * Paints a clickable row from both ends towards the middle: the icon from the left, the chevron
 * and value from the right, and title over subtitle in what remains. The title lives in the base
 * button's text; subtitle and value are kept here. fixedWidth adds up everything except the two
 * texts, and both size hints build on it. Its sum has to match the steps in paintEvent, or the
 * texts are cut at the size the row asked for.
 */
#include "ui/components/NavRow.h"

#include "ui/Theme.h"
#include "ui/components/kit/KitAccessible.h"
#include "ui/components/kit/KitPaint.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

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

NavRow::NavRow(const QString& icon, const QColor& color, const QString& title, const QString& subtitle,
               const QString& value, bool fill, QWidget* parent)
    : HoverButton(parent)
    , icon_(icon)
    , color_(color)
    , subtitle_(subtitle)
    , value_(value)
    , titleFont_(Font::system(15, QFont::Medium))
    , subtitleFont_(Font::system(12.5))
    , valueFont_(Font::system(15, QFont::DemiBold))
{
    setText(title);
    setSizePolicy(QSizePolicy::Expanding, fill ? QSizePolicy::Expanding : QSizePolicy::Fixed);
}

void NavRow::setSubtitle(const QString& subtitle)
{
    // Declared outside the condition so that the change object, made only for a different text, is
    // still alive while subtitle_ is assigned below. Inside a block of its own it would be gone
    // before the assignment.
    std::optional<Kit::ShownChange> change;
    if (subtitle != subtitle_)
        change.emplace(this, Kit::ShownChange::Kind::words);
    subtitle_ = subtitle;
    updateGeometry();
    update();
}

void NavRow::setValue(const QString& value)
{
    std::optional<Kit::ShownChange> change;
    if (value != value_)
        change.emplace(this, Kit::ShownChange::Kind::words);
    value_ = value;
    updateGeometry();
    update();
}

// Padding, icon frame and gaps come to 36 + 22 + 12 + 12 + 8 + 12 + 12 = 114 points; the value and
// the chevron add their measured widths.
qreal NavRow::fixedWidth() const
{
    // Row spacing falls on both sides of the flexible space, as between any two children.
    return 2 * kPaddingX + kIconFrame + kSpacing + kSpacing + kSpacerMinimum + kSpacing
        + Kit::textWidth(valueFont_, value_) + kSpacing + Kit::symbolWidth(kChevronSize);
}

QSize NavRow::sizeHint() const
{
    const qreal texts = qMax(Kit::textWidth(titleFont_, text()), Kit::textWidth(subtitleFont_, subtitle_));
    const qreal column = Kit::lineHeight(titleFont_) + kLineSpacing + Kit::lineHeight(subtitleFont_);
    const qreal height = std::max({column, Kit::lineHeight(valueFont_), kIconSize}) + 2 * kPaddingY;
    return QSize(int(std::ceil(fixedWidth() + texts)), int(std::ceil(height)));
}

QSize NavRow::minimumSizeHint() const
{
    // At this width the title and subtitle have no room left, while the value still has its full
    // width.
    return QSize(int(std::ceil(fixedWidth())), sizeHint().height());
}

void NavRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hovering())
        painter.fillRect(rect(), Theme::at(Qt::white, 0.03));

    // Icon, texts, value and chevron are all centred on this height, so extra height is split
    // evenly above and below.
    const qreal middle = height() / 2.0;
    qreal x = kPaddingX;
    Kit::drawSymbol(painter, icon_, QPointF(x + kIconFrame / 2, middle), kIconSize, QFont::Medium, color_);
    x += kIconFrame + kSpacing;

    const qreal right = width() - kPaddingX;
    const qreal chevronX = right - Kit::symbolWidth(kChevronSize);
    Kit::drawSymbol(painter, QStringLiteral("chevron.right"), QPointF(chevronX + kChevronSize / 2, middle),
                    kChevronSize, QFont::DemiBold, Theme::textTertiary);
    const qreal valueWidth = Kit::textWidth(valueFont_, value_);
    const qreal valueX = chevronX - kSpacing - valueWidth;
    Kit::drawLine(painter, QRectF(valueX, 0, valueWidth + 1, height()), valueFont_, Theme::textPrimary, value_);

    // This equals width() - fixedWidth(). With a width of 400, a value 60 wide and a chevron
    // measuring 11, valueX is 299 and x is 52, which leaves 299 - 32 - 52 = 215. A row narrower
    // than its minimum would give a negative width, hence the floor at 0.
    const qreal columnWidth = qMax<qreal>(0, valueX - kSpacing - kSpacerMinimum - kSpacing - x);
    const qreal titleHeight = Kit::lineHeight(titleFont_);
    const qreal subtitleHeight = Kit::lineHeight(subtitleFont_);
    const qreal top = middle - (titleHeight + kLineSpacing + subtitleHeight) / 2;
    Kit::drawLine(painter, QRectF(x, top, columnWidth, titleHeight), titleFont_, Theme::textPrimary, text());
    Kit::drawLine(painter, QRectF(x, top + titleHeight + kLineSpacing, columnWidth, subtitleHeight), subtitleFont_,
                  Theme::textSecondary, subtitle_);
}
