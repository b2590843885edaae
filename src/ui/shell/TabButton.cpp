/*
 * Paints one tab of the top bar and sizes it to its title. The state's change signal asks for a
 * repaint, and the paint reads from the state which screen is shown, so the button keeps no on/off
 * flag that could go stale. A click only tells the state which tab to show. The padding is the one
 * value that varies, and the fixed size is worked out from it.
 */
#include "ui/shell/TabButton.h"

#include "app/AppState.h"
#include "ui/Contrast.h"
#include "ui/Theme.h"
#include "ui/components/kit/KitPaint.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kPadding = 11;
constexpr qreal kCompactPadding = 7;
constexpr qreal kSymbolSize = 13;
constexpr qreal kSpacing = 7;
constexpr int kHeight = 32;
constexpr qreal kRadius = 8;

} // namespace

TabButton::TabButton(AppState& state, AppTab tab, QWidget* parent)
    : HoverButton(parent)
    , state_(state)
    , tab_(tab)
    , titleFont_(Font::system(13.5, QFont::DemiBold))
    , padding_(kPadding)
{
    // Set before the size is taken, because sizeHint() measures text().
    setText(AppTabs::title(tab));
    // The title keeps its natural width: the button never shrinks below it.
    setFixedSize(sizeHint());
    connect(&state_, &AppState::changed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] { state_.setTab(tab_); });
}

bool TabButton::isOn(AppTab tab, AppTab shown)
{
    if (shown == AppTab::duplicates)
        shown = AppTab::clean;
    return shown == tab;
}

bool TabButton::isOn() const
{
    return isOn(tab_, state_.tab());
}

QColor TabButton::contentColor() const
{
    return contentColor(isOn(), hovering());
}

// On, the accent, lightened as far as it needs to read on its own tint over the top bar the
// buttons sit on.
QColor TabButton::contentColor(bool on, bool hovering)
{
    if (on)
        return Contrast::readable(Theme::accent, Contrast::over(highlight(), Theme::bar));
    return hovering ? Theme::textPrimary : Theme::textSecondary;
}

QColor TabButton::highlight()
{
    return Theme::at(Theme::accent, 0.16);
}

void TabButton::setCompact(bool compact)
{
    const qreal padding = compact ? kCompactPadding : kPadding;
    // padding_ holds one of the two constants unchanged, so comparing for equality is exact. The
    // bar calls this on every resize, and mostly nothing changes.
    if (padding == padding_)
        return;
    padding_ = padding;
    setFixedSize(sizeHint());
    update();
}

int TabButton::widthWhen(bool compact) const
{
    const qreal padding = compact ? kCompactPadding : kPadding;
    // Rounded up so the title keeps its last part of a pixel: with a symbol 14.2 wide and a title
    // 50.5 wide, 11 + 14.2 + 7 + 50.5 + 11 = 93.7 gives 94.
    return int(std::ceil(padding + Kit::symbolWidth(kSymbolSize) + kSpacing + Kit::textWidth(titleFont_, text()) + padding));
}

QSize TabButton::sizeHint() const
{
    return QSize(widthWhen(padding_ == kCompactPadding), kHeight);
}

void TabButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isOn())
        painter.fillPath(Kit::roundedRect(QRectF(rect()), kRadius), highlight());
    const QColor color = contentColor();
    const qreal middle = height() / 2.0;
    Kit::drawSymbol(painter, AppTabs::icon(tab_), QPointF(padding_ + kSymbolSize / 2, middle), kSymbolSize,
                    QFont::Medium, color);
    // The same sum as in widthWhen(); change one and the other must follow, or the title no longer
    // fits.
    const qreal x = padding_ + Kit::symbolWidth(kSymbolSize) + kSpacing;
    Kit::drawLine(painter, QRectF(x, 0, width() - x, height()), titleFont_, color, text());
}
