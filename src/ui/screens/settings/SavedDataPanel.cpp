/*
 * Shows the all-time clean-up counter and the age of the last scan, each with a button that clears
 * it. Clicks go straight to AppState, and the rows change only when AppState or its DiskStore
 * signals a change and refresh() reads both again.
 */
#include "ui/screens/settings/SavedDataPanel.h"

#include "app/AppState.h"
#include "stores/DiskStore.h"
#include "ui/Theme.h"
#include "ui/components/KitButton.h"
#include "ui/components/LabeledPanel.h"
#include "ui/components/SettingRow.h"
#include "ui/screens/settings/SettingsDisplay.h"
#include "ui/screens/settings/SettingsRows.h"

SavedDataPanel::SavedDataPanel(AppState& state, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , reset_(new KitButton(QStringLiteral("Reset"), {}, KitButton::Kind::secondary))
    , forget_(new KitButton(QStringLiteral("Forget"), {}, KitButton::Kind::secondary))
{
    // Both rows are made in the body because they are declared before the buttons: in the
    // initializer list they would be built first and receive pointers not yet set.
    cleaned_ = new SettingRow(QStringLiteral("sparkles"), Theme::green, QStringLiteral("Cleaned all time"), {}, reset_);
    lastScan_ = new SettingRow(QStringLiteral("clock.arrow.circlepath"), Theme::accent,
                               QStringLiteral("Last scan and disk measurement"), {}, forget_);
    connect(reset_, &KitButton::clicked, this, [this] { state_.resetCleanedCounter(); });
    connect(forget_, &KitButton::clicked, this, [this] { state_.forgetSavedScan(); });
    SettingsRows::fill(this,
                       new LabeledPanel(QStringLiteral("Saved by Brimwick"), QStringLiteral("internaldrive"), false,
                                        SettingsRows::column({cleaned_, lastScan_})));

    connect(&state, &AppState::changed, this, &SavedDataPanel::refresh);
    connect(&state.disk(), &DiskStore::changed, this, &SavedDataPanel::refresh);
    refresh();
}

void SavedDataPanel::refresh()
{
    cleaned_->setDetail(SettingsDisplay::cleanedDetail(state_.cleanedAllTime(), state_.cleanUps()));
    reset_->setEnabled(SettingsDisplay::resetEnabled(state_.cleanedAllTime(), state_.cleanUps()));
    lastScan_->setDetail(SettingsDisplay::lastScanDetail(state_.lastScan()));
    // The disk index counts too: with no last scan but a measured disk, Forget is enabled unless
    // work is running.
    forget_->setEnabled(SettingsDisplay::forgetEnabled(state_.isBusy(), state_.lastScan().has_value(),
                                                       state_.disk().index().has_value()));
}
