/*
 * Paints a symbol with a title after it and reports the size the two need. Enabled and pressed
 * state are read at each paint, so they change the look without being stored here.
 */
#include "ui/shell/PanelButton.h"

#include "ui/Theme.h"
#include "ui/components/kit/KitPaint.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kSymbolSize = 13;
constexpr qreal kSpacing = 7;
constexpr int kHeight = 22;
constexpr qreal kDisabledOpacity = 0.45;

} // namespace

PanelButton::PanelButton(const QString& title, const QString& icon, QWidget* parent)
    : HoverButton(parent)
    , icon_(icon)
    , titleFont_(Font::system(13))
{
    setText(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize PanelButton::sizeHint() const
{
    const qreal width = Kit::symbolWidth(kSymbolSize) + kSpacing + Kit::textWidth(titleFont_, text());
    // Rounded up: cutting a width of 91.3 down to 91 would leave the title short of room.
    return QSize(int(std::ceil(width)), kHeight);
}

void PanelButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before any drawing, so it dims symbol and title alike.
    if (!isEnabled())
        painter.setOpacity(kDisabledOpacity);
    const QColor color = isDown() ? Theme::textSecondary : Theme::textPrimary;
    Kit::drawSymbol(painter, icon_, QPointF(kSymbolSize / 2, height() / 2.0), kSymbolSize, QFont::Normal, color);
    // The same sum as in `sizeHint`; the two must change together.
    const qreal x = Kit::symbolWidth(kSymbolSize) + kSpacing;
    Kit::drawLine(painter, QRectF(x, 0, width() - x, height()), titleFont_, color, text());
}
