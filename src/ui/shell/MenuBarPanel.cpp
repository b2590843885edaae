/*
 * Builds the tray's popup panel, places it on the screen and keeps it in step with the state. The
 * constructor lays out and connects the widgets, then calls `refresh`, which copies the space
 * figures, the busy flag and the weekly setting into them; each change signal of the state runs it
 * again. `popUp` settles size and position before showing the window. The main window is reached
 * through the `openWindow` callback, and quitting goes through the shared quit signal.
 */
#include "ui/shell/MenuBarPanel.h"

#include "app/AppState.h"
#include "engine/clean/Engine.h"
#include "engine/common/Format.h"
#include "ui/Theme.h"
#include "ui/components/KitText.h"
#include "ui/components/KitToggle.h"
#include "ui/components/Meter.h"
#include "ui/components/Rule.h"
#include "ui/components/SymbolView.h"
#include "ui/shell/PanelButton.h"
#include "ui/shell/QuitSignal.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 14;
constexpr int kSpacing = 12;
constexpr int kHeaderSpacing = 8;
constexpr qreal kBarHeight = 6;
constexpr double kCrowdedShare = 0.9;

// The panel's text styles: headline, callout, caption and the smaller second caption.
QFont headline()
{
    return Font::system(13, QFont::Bold);
}
QFont callout(QFont::Weight weight = QFont::Normal)
{
    return Font::system(12, weight);
}
QFont caption()
{
    return Font::system(11);
}
QFont secondCaption()
{
    return Font::system(10);
}

} // namespace

// Being a Qt popup, the panel closes when the user clicks outside it. `openWindow` must hold a
// callable, as calling an empty std::function throws.
MenuBarPanel::MenuBarPanel(AppState& state, std::function<void()> openWindow, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
    , state_(state)
    , openWindow_(std::move(openWindow))
    , freeText_(new KitText({}, callout(QFont::DemiBold), Theme::textSecondary))
    , usageBar_(new Meter(0, Theme::accent, kBarHeight))
    , usageBarColor_(Theme::accent)
    , usageText_(new KitText({}, caption(), Theme::textSecondary))
    , openButton_(new PanelButton(QStringLiteral("Open Brimwick"), QStringLiteral("macwindow")))
    , scanButton_(new PanelButton(QStringLiteral("Scan Now"), QStringLiteral("sparkles")))
    , weeklySwitch_(new KitToggle(state.weeklyScanEnabled(), KitToggle::Size::small))
    , quitButton_(new PanelButton(QStringLiteral("Quit Brimwick"), QStringLiteral("power")))
{
    setFixedWidth(panelWidth);

    auto* header = new QHBoxLayout;
    header->setSpacing(kHeaderSpacing);
    header->addWidget(new SymbolView(QStringLiteral("bubbles.and.sparkles.fill"), 13, QFont::Normal, Theme::accent));
    header->addWidget(new KitText(QStringLiteral("Brimwick"), headline(), Theme::textPrimary));
    header->addStretch(1);
    header->addWidget(freeText_);

    auto* weeklyTexts = new QVBoxLayout;
    weeklyTexts->setSpacing(1);
    weeklyTexts->addWidget(new KitText(QStringLiteral("Weekly scan"), Font::system(13), Theme::textPrimary));
    weeklySwitch_->setAccessibleName(QStringLiteral("Weekly scan"));
    weeklyTexts->addWidget(
        new KitText(QStringLiteral("Mondays 10:00, with notification"), secondCaption(), Theme::textSecondary));
    auto* weekly = new QHBoxLayout;
    weekly->setSpacing(kHeaderSpacing);
    weekly->addLayout(weeklyTexts, 1);
    weekly->addWidget(weeklySwitch_, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kSpacing);
    column->addLayout(header);
    column->addWidget(usageBar_);
    column->addWidget(usageText_);
    column->addWidget(new Rule);
    column->addWidget(openButton_);
    column->addWidget(scanButton_);
    column->addWidget(new Rule);
    column->addLayout(weekly);
    column->addWidget(new Rule);
    column->addWidget(quitButton_);

    connect(openButton_, &QAbstractButton::clicked, this, [this] {
        openWindow_();
        close();
    });
    connect(scanButton_, &QAbstractButton::clicked, this, [this] {
        openWindow_();
        state_.startScan();
        close();
    });
    // The switch shows what the state holds once the operation is done, not the click.
    connect(weeklySwitch_, &QAbstractButton::clicked, this, [this](bool on) {
        state_.setWeeklyScan(on);
        // The click has already flipped the switch, so this is needed even if the state reports no
        // change: it puts the switch back to the value the state holds.
        refresh();
    });
    connect(quitButton_, &QAbstractButton::clicked, this, [] { emit QuitSignal::shared().quitRequested(0); });
    connect(&state_, &AppState::changed, this, &MenuBarPanel::refresh);
    refresh();
}

QColor MenuBarPanel::usageColor(double usedFraction)
{
    return usedFraction > kCrowdedShare ? Theme::red : Theme::accent;
}

void MenuBarPanel::refresh()
{
    const qint64 free = state_.freeSpace();
    const qint64 total = state_.totalSpace();
    // The share is worked out from used and free space; the total only appears in the text.
    const double used = Engine::usedShare(state_.usedSpace(), free);
    freeText_->setText(Format::bytes(free) + QStringLiteral(" free"));
    // Kept in a field too, so that `usageBarColor` can report what the bar was given.
    usageBarColor_ = usageColor(used);
    usageBar_->setColor(usageBarColor_);
    usageBar_->setValue(used);
    usageText_->setText(Format::bytes(state_.usedSpace()) + QStringLiteral(" used of ") + Format::bytes(total));
    scanButton_->setEnabled(!state_.isBusy());
    // Setting the switch from code can emit `toggled`. The blocker holds its signals back until
    // this function returns, so a refresh does not look like a change made by the user.
    const QSignalBlocker quiet(weeklySwitch_);
    weeklySwitch_->setChecked(state_.weeklyScanEnabled());
}

void MenuBarPanel::popUp(const QRect& anchor)
{
    // Without a usable anchor a one-pixel square at the pointer takes its place, so the steps
    // below need no second case.
    const QRect at = anchor.isValid() ? anchor : QRect(QCursor::pos(), QSize(1, 1));
    // Null when the point lies on no screen. The primary screen is tried next, and if there is
    // none either, the panel is shown without being held inside an area.
    QScreen* screen = QGuiApplication::screenAt(at.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Must come before the position is worked out, because centring, flipping above the icon and
    // the limits all use the panel's final width and height.
    adjustSize();
    // Centred under the icon and touching it: a 24-pixel square icon at (1000, 0) has its centre
    // at x 1011 and its bottom at 23, so a panel 270 wide starts at (876, 24).
    QPoint origin(at.center().x() - width() / 2, at.bottom() + 1);
    if (screen) {
        const QRect area = screen->availableGeometry();
        // Below an icon in the upper half of the screen, above one in the lower half.
        if (at.center().y() > area.center().y())
            origin.setY(at.top() - height());
        // QRect::right() is the last pixel inside, hence the + 1: in an area from 0 to 1919 the
        // panel starts at 1650 at most. The panel must fit the area, since qBound needs its limits
        // in order.
        origin.setX(qBound(area.left(), origin.x(), area.right() + 1 - width()));
        origin.setY(qBound(area.top(), origin.y(), area.bottom() + 1 - height()));
    }
    // Moved before it is shown, so it does not appear in one place and jump to another.
    move(origin);
    show();
    raise();
    activateWindow();
}

void MenuBarPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Free space may have changed since the last periodic reading; show it as it is now.
    state_.refreshFreeSpace();
}

void MenuBarPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panel);
    painter.setPen(Theme::line);
    // A one-pixel line is centred on its path, so the half-pixel inset keeps the right and bottom
    // edges inside the widget: at width 270 the path runs from 0.5 to 269.5.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
