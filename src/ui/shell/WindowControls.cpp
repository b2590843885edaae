/*
 * Draws the round window buttons as a group and wires them to a window. The group takes its size
 * from the top bar's own measures, so it fills exactly the gap kept there. It alone knows whether
 * the pointer is inside: each button asks its parent while painting, and the group repaints them
 * all as the pointer comes and goes.
 */
#include "ui/shell/WindowControls.h"

#include "ui/Theme.h"
#include "ui/components/kit/KitPaint.h"
#include "ui/shell/TopBar.h"
#include "ui/shell/WindowChrome.h"

#include <QPainter>

namespace {

constexpr qreal kDiameter = 12;
// Larger than the circle drawn, and equal to kCentreStep, so the click areas touch without a gap
// or an overlap.
constexpr int kHitSide = 20;
// Centres of the three controls from the window's left edge.
constexpr int kFirstCentre = 20;
constexpr int kCentreStep = 20;
constexpr qreal kSymbolSize = 9;

QColor fillOf(WindowControlButton::Kind kind)
{
    switch (kind) {
    case WindowControlButton::Kind::close:
        return Theme::red;
    case WindowControlButton::Kind::minimise:
        return Theme::amber;
    case WindowControlButton::Kind::zoom:
        return Theme::green;
    }
    // Reached only with a value outside the enumeration. Having no default label lets a compiler
    // warn when a kind is added and not handled.
    return Theme::gray;
}

QString symbolOf(WindowControlButton::Kind kind)
{
    switch (kind) {
    case WindowControlButton::Kind::close:
        return QStringLiteral("xmark");
    case WindowControlButton::Kind::minimise:
        return QStringLiteral("minus");
    case WindowControlButton::Kind::zoom:
        return QStringLiteral("plus");
    }
    return {};
}

QString tipOf(WindowControlButton::Kind kind)
{
    switch (kind) {
    case WindowControlButton::Kind::close:
        return QStringLiteral("Close");
    case WindowControlButton::Kind::minimise:
        return QStringLiteral("Minimise");
    case WindowControlButton::Kind::zoom:
        return QStringLiteral("Zoom");
    }
    return {};
}

} // namespace

WindowControlButton::WindowControlButton(Kind kind, QWidget* parent)
    : HoverButton(parent)
    , kind_(kind)
{
    setFixedSize(kHitSide, kHitSide);
    setToolTip(tipOf(kind));
    setCursor(Qt::ArrowCursor);
}

void WindowControlButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const QRectF circle(centre.x() - kDiameter / 2, centre.y() - kDiameter / 2, kDiameter, kDiameter);
    painter.setPen(Qt::NoPen);
    // While pressed, the fill's brightness is divided by 1.3.
    painter.setBrush(isDown() ? fillOf(kind_).darker(130) : fillOf(kind_));
    painter.drawEllipse(circle);
    // Null under any other parent, where the button is drawn without its symbol.
    auto* group = qobject_cast<WindowControls*>(parentWidget());
    if (group && group->pointerInside())
        Kit::drawSymbol(painter, symbolOf(kind_), centre, kSymbolSize, QFont::Bold, QColor(0, 0, 0, 150));
}

WindowControls::WindowControls(QWidget* window, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(TopBar::controlsGap, TopBar::barHeight);
    const WindowControlButton::Kind kinds[]
        = {WindowControlButton::Kind::close, WindowControlButton::Kind::minimise, WindowControlButton::Kind::zoom};
    for (int i = 0; i < 3; ++i) {
        auto* button = new WindowControlButton(kinds[i], this);
        const int centre = kFirstCentre + i * kCentreStep;
        // The centres 20, 40 and 60 put the buttons at x = 10, 30 and 50, each (52 - 20) / 2 = 16
        // down. The last ends at 70, inside the gap of 78.
        button->move(centre - kHitSide / 2, (TopBar::barHeight - kHitSide) / 2);
        buttons_.append(button);
    }
    // The indices follow the order of kinds above. The window is the receiver or context of each
    // connection, so the pointer the lambda holds is not used after the window is gone.
    connect(buttons_[0], &QAbstractButton::clicked, window, &QWidget::close);
    connect(buttons_[1], &QAbstractButton::clicked, window, &QWidget::showMinimized);
    connect(buttons_[2], &QAbstractButton::clicked, window, [window] { WindowChrome::toggleZoom(window); });
}

WindowControlButton* WindowControls::button(WindowControlButton::Kind kind) const
{
    for (WindowControlButton* button : buttons_) {
        if (button->kind() == kind)
            return button;
    }
    return nullptr;
}

void WindowControls::enterEvent(QEnterEvent* event)
{
    // Qt sends a parent no leave event when the pointer moves onto its child, so this stays true
    // while the pointer goes from button to button.
    pointerInside_ = true;
    for (WindowControlButton* button : buttons_)
        button->update();
    QWidget::enterEvent(event);
}

void WindowControls::leaveEvent(QEvent* event)
{
    pointerInside_ = false;
    for (WindowControlButton* button : buttons_)
        button->update();
    QWidget::leaveEvent(event);
}
