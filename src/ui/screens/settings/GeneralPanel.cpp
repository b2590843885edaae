/*
 * Builds three switch rows and keeps each switch in step with the setting it stands for. A click
 * hands the wish to LoginItem, Settings or AppState; the switch is then set from what they report,
 * at once or when a changed signal runs refresh(). The login state has no signal connected here,
 * so it is read again whenever the panel is shown.
 */
#include "ui/screens/settings/GeneralPanel.h"

#include "app/AppState.h"
#include "engine/services/LoginItem.h"
#include "platform/PlatformTerms.h"
#include "settings/Settings.h"
#include "ui/Theme.h"
#include "ui/components/KitToggle.h"
#include "ui/components/LabeledPanel.h"
#include "ui/components/SettingRow.h"
#include "ui/screens/settings/SettingsRows.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Sets the switch with its signals blocked, so a value written by code is not announced as if the
// user had changed it. The blocker lifts when the function returns.
void showState(KitToggle* toggle, bool on)
{
    const QSignalBlocker quiet(toggle);
    toggle->setChecked(on);
}

} // namespace

GeneralPanel::GeneralPanel(AppState& state, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , login_(new KitToggle(LoginItem::isEnabled()))
    , freeSpace_(new KitToggle(Settings::shared().menuBarShowsFreeSpace()))
    , weekly_(new KitToggle(state.weeklyScanEnabled()))
{
    // The click asks; what is shown is what holds afterwards.
    connect(login_, &KitToggle::clicked, this, [this](bool on) { showState(login_, LoginItem::set(on)); });
    connect(freeSpace_, &KitToggle::clicked, this, [](bool on) { Settings::shared().setMenuBarShowsFreeSpace(on); });
    connect(weekly_, &KitToggle::clicked, this, [this](bool on) {
        // Puts the switch back to the stored state before asking for the new one. If the request
        // fails it already shows the truth; if it succeeds, AppState::changed leads to refresh(),
        // which moves it.
        showState(weekly_, state_.weeklyScanEnabled());
        state_.setWeeklyScan(on);
    });

    QWidget* rows = SettingsRows::column({
        new SettingRow(QStringLiteral("power"), Theme::accent, QStringLiteral("Open at login"),
                       QStringLiteral("Starts in the ") + Platform::PlatformTerms::statusArea()
                           + QStringLiteral(" when you log in."),
                       login_),
        new SettingRow(QStringLiteral("menubar.rectangle"), Theme::accent,
                       QStringLiteral("Free space in the ") + Platform::PlatformTerms::statusArea(),
                       QStringLiteral("Shows the number beside the icon. It updates by itself."), freeSpace_),
        new SettingRow(QStringLiteral("calendar.badge.clock"), Theme::accent, QStringLiteral("Weekly scan"),
                       QStringLiteral("Mondays at 10:00, with a notification of what can be cleaned. Nothing is "
                                      "removed."),
                       weekly_),
    });
    SettingsRows::fill(this, new LabeledPanel(QStringLiteral("General"), QStringLiteral("switch.2"), false, rows));

    connect(&state, &AppState::changed, this, &GeneralPanel::refresh);
    connect(&Settings::shared(), &Settings::changed, this, &GeneralPanel::refresh);
    refresh();
}

void GeneralPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    showState(login_, LoginItem::isEnabled());
}

// Leaves the login switch out; showEvent() and its own click handler set that one.
void GeneralPanel::refresh()
{
    showState(freeSpace_, Settings::shared().menuBarShowsFreeSpace());
    showState(weekly_, state_.weeklyScanEnabled());
}
