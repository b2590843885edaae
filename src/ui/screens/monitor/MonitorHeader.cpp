/*
 * Supplies the small widgets around the Monitor tiles: the health badge, a painted symbol button
 * and the low-disk banner. They hold no readings and decide nothing about thresholds. The owner
 * pushes a new grade into the badge, shows or hides the banner, and reacts to its signal.
 */
#include "ui/screens/monitor/MonitorHeader.h"

#include "ui/Theme.h"
#include "ui/components/Badge.h"
#include "ui/components/FlexibleSpace.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"
#include "ui/components/Panel.h"
#include "ui/components/kit/KitPaint.h"
#include "ui/screens/monitor/MonitorDisplay.h"

#include <QHBoxLayout>
#include <QPainter>

// The badge starts with an empty text and a stand-by green; setHealth at the end gives it the real
// grade before it is first shown.
HealthBadge::HealthBadge(MonitorStore::Health health, QWidget* parent)
    : QWidget(parent)
    , badge_(new Badge({}, Theme::green))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(badge_);
    setHealth(health);
}

void HealthBadge::setHealth(MonitorStore::Health health)
{
    badge_->setText(MonitorDisplay::healthText(health));
    badge_->setColor(MonitorDisplay::healthColor(health));
}

QString HealthBadge::shownText() const
{
    return badge_->shownText();
}

IconButton::IconButton(const QString& icon, const QString& help, QWidget* parent)
    : HoverButton(parent)
    , icon_(icon)
{
    setToolTip(help);
    // The fixed size matches sizeHint, so layouts neither stretch nor squeeze the square.
    setFixedSize(34, 34);
    setCursor(Qt::PointingHandCursor);
}

QSize IconButton::sizeHint() const
{
    return QSize(34, 34);
}

void IconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before any drawing, so fill, border and symbol fade together under the pointer.
    painter.setOpacity(hovering() ? 0.86 : 1.0);
    const PanelStyle style {8, Theme::panel};
    const QRectF area(rect());
    style.paintFill(painter, area);
    style.paintBorder(painter, area);
    Kit::drawSymbol(painter, icon_, area.center(), 13, QFont::DemiBold, Theme::textPrimary);
}

LowDiskBanner::LowDiskBanner(QWidget* parent)
    : QWidget(parent)
{
    auto* lead = new KitText(QStringLiteral("You are low on disk space. "), Font::system(13.5, QFont::Bold),
                             Theme::textPrimary);
    auto* rest = new KitText(QStringLiteral("Clearing caches, logs and other clutter frees room in a few minutes."),
                             Font::system(13.5), Theme::textPrimary);
    auto* button = new KitButton(QStringLiteral("Scan for clutter"), {}, KitButton::Kind::secondary);
    // Passes the click on as the banner's own signal, which leaves the choice of where to go to
    // the owner.
    connect(button, &KitButton::clicked, this, &LowDiskBanner::scan);

    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(16, 7, 8, 7);
    row->setSpacing(12);
    // One line in two weights: the bold part stays whole, the rest is cut when room runs out.
    auto* line = new QHBoxLayout;
    line->setSpacing(0);
    line->addWidget(lead);
    line->addWidget(rest, 1);
    // The text widgets are created without a parent; they get one here, when their line joins the
    // layout of the content widget. The stretch gives the line the spare width.
    row->addLayout(line, 1);
    row->addSpacerItem(flexibleSpace(8, 12));
    row->addWidget(button);

    auto* card = new Panel(12, Theme::at(Theme::amber, 0.16), content);
    auto* fill = new QHBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(card);
}
