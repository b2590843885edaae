/*
 * Draws a symbol button tied to one tab and takes its look from the shared state. A click only
 * sets the tab there; the state's change signal asks for a repaint, which compares the current tab
 * with the button's own to choose the colour.
 */
#include "ui/shell/BarIconButton.h"

#include "app/AppState.h"
#include "ui/Theme.h"
#include "ui/components/kit/KitPaint.h"

#include <QPainter>

namespace {

constexpr int kFrame = 30;
constexpr qreal kSymbolSize = 14;

} // namespace

BarIconButton::BarIconButton(AppState& state, AppTab tab, QWidget* parent)
    : QAbstractButton(parent)
    , state_(state)
    , tab_(tab)
{
    setFixedSize(kFrame, kFrame);
    setToolTip(AppTabs::title(tab));
    setCursor(Qt::PointingHandCursor);
    // `update` has several overloads, so the one without arguments is picked out.
    connect(&state_, &AppState::changed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] { state_.setTab(tab_); });
}

QColor BarIconButton::contentColor() const
{
    return state_.tab() == tab_ ? Theme::accent : Theme::textSecondary;
}

void BarIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Kit::drawSymbol(painter, AppTabs::icon(tab_), QRectF(rect()).center(), kSymbolSize, QFont::Medium, contentColor());
}
