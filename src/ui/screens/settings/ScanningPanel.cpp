/*
 * Shows whether the app has full disk access and lets the large-file threshold be stepped up or
 * down. Access is read by readAccess() when the panel is built, shown, or the app becomes active,
 * and kept in hasFullAccess_. The threshold lives in DiskStore: a stepper click writes it there,
 * and the changed signal runs refresh(). refresh() redraws both rows from the kept flag and the
 * store's threshold.
 */
#include "ui/screens/settings/ScanningPanel.h"

#include "engine/clean/Support.h"
#include "engine/common/Format.h"
#include "platform/PlatformTerms.h"
#include "platform/gui/Activation.h"
#include "stores/DiskStore.h"
#include "ui/Theme.h"
#include "ui/components/Badge.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"
#include "ui/components/LabeledPanel.h"
#include "ui/components/SettingRow.h"
#include "ui/components/kit/KitPaint.h"
#include "ui/screens/settings/SettingsDisplay.h"
#include "ui/screens/settings/SettingsRows.h"
#include "ui/screens/settings/SettingsView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kStepSide = 26;
// Used both as the row's title and in the steppers' accessible description, so the two cannot
// drift apart.
const QString kLargeFileSize = QStringLiteral("Large file size");
const QString kFullDiskAccessPane
    = QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles");

} // namespace

ScanningPanel::StepButton::StepButton(const QString& icon, QWidget* parent)
    : QAbstractButton(parent)
    , icon_(icon)
{
    setFixedSize(kStepSide, kStepSide);
    setCursor(Qt::PointingHandCursor);
}

QSize ScanningPanel::StepButton::sizeHint() const
{
    return QSize(kStepSide, kStepSide);
}

void ScanningPanel::StepButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel is taken off each side because the 1 wide pen is centred on the path. On the 26
    // pixel square the path runs from 0.5 to 25.5, so the line covers whole pixels and is not cut
    // off at the edge.
    const QRectF square = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(square, 7, 7);
    painter.fillPath(shape, Theme::raised);
    painter.setPen(QPen(Theme::line, 1));
    painter.drawPath(shape);
    Kit::drawSymbol(painter, icon_, QRectF(rect()).center(), 11, QFont::Bold,
                    isEnabled() ? Theme::textPrimary : Theme::textTertiary);
}

ScanningPanel::ScanningPanel(DiskStore& disk, QWidget* parent)
    : QWidget(parent)
    , disk_(disk)
    , granted_(new Badge(QStringLiteral("Granted"), Theme::green, QStringLiteral("checkmark")))
    , openSettings_(new KitButton(QStringLiteral("Open ") + Platform::PlatformTerms::settingsApp(), {},
                                  KitButton::Kind::secondary))
    , minus_(new StepButton(QStringLiteral("minus")))
    , plus_(new StepButton(QStringLiteral("plus")))
    , threshold_(new KitText({}, Font::system(14, QFont::DemiBold), Theme::textPrimary))
{
    connect(openSettings_, &KitButton::clicked, this, [] { SettingsView::open(kFullDiskAccessPane); });
    // Badge and button share one holder, as the row takes a single control; refresh() shows one
    // and hides the other. The row is made here and not in the initializer list because access_ is
    // declared before both of them.
    auto* accessControl = new QWidget;
    auto* accessRow = new QHBoxLayout(accessControl);
    accessRow->setContentsMargins(0, 0, 0, 0);
    accessRow->addWidget(granted_);
    accessRow->addWidget(openSettings_);
    access_ = new SettingRow(QStringLiteral("lock.shield"), Theme::green, Platform::PlatformTerms::fullDiskAccess(), {},
                             accessControl);

    // The steppers are told by what they do, not by the signs they draw; the setting they step
    // and its size describe them.
    minus_->setAccessibleName(QStringLiteral("Smaller"));
    plus_->setAccessibleName(QStringLiteral("Larger"));
    threshold_->setCentered(true);
    // The minimum width keeps the buttons from shifting as shorter and longer sizes take turns
    // between them.
    threshold_->setMinimumWidth(64);
    // The step is worked out from the store's threshold at the moment of the click, not from the
    // text shown. At the end of the range there is no step and nothing is written.
    connect(minus_, &StepButton::clicked, this, [this] {
        if (const auto step = SettingsDisplay::stepDown(disk_.largeThreshold()))
            disk_.setLargeThreshold(*step);
    });
    connect(plus_, &StepButton::clicked, this, [this] {
        if (const auto step = SettingsDisplay::stepUp(disk_.largeThreshold()))
            disk_.setLargeThreshold(*step);
    });
    auto* stepper = new QWidget;
    auto* stepperRow = new QHBoxLayout(stepper);
    stepperRow->setContentsMargins(0, 0, 0, 0);
    stepperRow->setSpacing(8);
    stepperRow->addWidget(minus_);
    stepperRow->addWidget(threshold_);
    stepperRow->addWidget(plus_);

    QWidget* rows = SettingsRows::column(
        {access_,
         new SettingRow(QStringLiteral("doc.text"), Theme::amber, kLargeFileSize,
                        QStringLiteral("Files of at least this size appear in Large Files."), stepper)});
    SettingsRows::fill(this,
                       new LabeledPanel(QStringLiteral("Scanning"), QStringLiteral("magnifyingglass"), false, rows));

    connect(&disk, &DiskStore::changed, this, &ScanningPanel::refresh);
    // Access is granted in another app, so it may have changed when the user comes back. A hidden
    // panel skips the check, since showEvent() makes it before the panel is seen.
    connect(&Platform::Activation::shared(), &Platform::Activation::becameActive, this, [this] {
        if (isVisible())
            readAccess();
    });
    readAccess();
}

QString ScanningPanel::thresholdText() const
{
    return threshold_->text();
}

void ScanningPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    readAccess();
}

// The one place that asks the engine about access. Changes in DiskStore go to refresh() directly
// and reuse the kept answer, so stepping the threshold does not repeat the check.
void ScanningPanel::readAccess()
{
    hasFullAccess_ = Engine::hasFullDiskAccess();
    refresh();
}

void ScanningPanel::refresh()
{
    access_->setSymbol(QStringLiteral("lock.shield"), hasFullAccess_ ? Theme::green : Theme::amber);
    access_->setDetail(hasFullAccess_ ? Platform::PlatformTerms::fullDiskAccessGranted()
                                      : Platform::PlatformTerms::fullDiskAccessMissing());
    granted_->setVisible(hasFullAccess_);
    openSettings_->setVisible(!hasFullAccess_);

    const qint64 threshold = disk_.largeThreshold();
    threshold_->setText(Format::bytes(threshold));
    // The description carries the current size, so it has to be renewed with each new threshold,
    // after the text is set.
    for (StepButton* step : {minus_, plus_})
        step->setAccessibleDescription(kLargeFileSize + QStringLiteral(", ") + threshold_->text());
    // Each button is enabled by the same function its click uses, so an enabled button has a step
    // to take.
    minus_->setEnabled(SettingsDisplay::stepDown(threshold).has_value());
    plus_->setEnabled(SettingsDisplay::stepUp(threshold).has_value());
}
