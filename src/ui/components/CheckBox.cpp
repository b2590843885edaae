/*
 * Paints a tick box in one of its marks and leaves the clicking to the widget around it. The
 * setters ignore an unchanged value; otherwise they open a ShownChange before storing the new one,
 * and paintEvent draws from the stored mark.
 */
#include "ui/components/CheckBox.h"

#include "ui/Theme.h"
#include "ui/components/kit/KitAccessible.h"
#include "ui/components/kit/KitPaint.h"

#include <QPainter>

namespace {

constexpr qreal kSide = 18;
constexpr qreal kRadius = 5;
constexpr qreal kBorder = 1.5;

} // namespace

CheckBox::CheckBox(Mark mark, QWidget* parent)
    : QWidget(parent)
    , mark_(mark)
{
    setFixedSize(int(kSide), int(kSide));
    // Clicks pass through to whatever row holds the box.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CheckBox::setMark(Mark mark)
{
    if (mark == mark_)
        return;
    // Constructed before the mark is stored and destroyed when the function returns, so its
    // lifetime spans the whole change.
    const Kit::ShownChange change(this, Kit::ShownChange::Kind::mark);
    mark_ = mark;
    update();
}

void CheckBox::setTickable(bool tickable)
{
    if (tickable == tickable_)
        return;
    // No repaint is requested here, because paintEvent does not depend on whether the box is
    // tickable.
    const Kit::ShownChange change(this, Kit::ShownChange::Kind::reach);
    tickable_ = tickable;
}

void CheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, kSide, kSide);
    if (mark_ == Mark::off) {
        // Pulling the outline in by 0.75 keeps the 1.5 stroke inside the 18 by 18 widget, where it
        // would be clipped otherwise; the radius drops to 4.25 to match.
        const qreal half = kBorder / 2;
        painter.setPen(QPen(Theme::at(Qt::white, 0.28), kBorder));
        painter.drawRoundedRect(box.adjusted(half, half, -half, -half), kRadius - half, kRadius - half);
        return;
    }
    painter.fillPath(Kit::roundedRect(box, kRadius), Theme::accent);
    const QString symbol = mark_ == Mark::mixed ? QStringLiteral("minus") : QStringLiteral("checkmark");
    Kit::drawSymbol(painter, symbol, box.center(), 10, QFont::ExtraBold, Qt::white);
}
