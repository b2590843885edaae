/*
 * Keeps the tray icon's tooltip in step with the state and the settings, and passes clicks on as a
 * signal. A change in either source runs `refresh`, which reads both again and builds the whole
 * tip anew.
 */
#include "ui/shell/MenuBarLabel.h"

#include "app/AppState.h"
#include "settings/Settings.h"
#include "engine/common/Format.h"
#include "ui/shell/Logo.h"

#include <QSystemTrayIcon>

MenuBarLabel::MenuBarLabel(AppState& state, QObject* parent)
    : QObject(parent)
    , state_(state)
    , tray_(new QSystemTrayIcon(Logo::icon(), this))
{
    connect(&state_, &AppState::changed, this, &MenuBarLabel::refresh);
    connect(&Settings::shared(), &Settings::changed, this, &MenuBarLabel::refresh);
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // There is no menu of its own: a right click opens the panel as a left click does.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context)
            emit activated(tray_->geometry());
    });
    // Fills the tooltip at once instead of waiting for the first change signal.
    refresh();
}

QString MenuBarLabel::text(qint64 freeSpace, bool showsFreeSpace)
{
    return showsFreeSpace ? Format::wholeGB(freeSpace) : QString();
}

bool MenuBarLabel::showsFreeSpace()
{
    return Settings::shared().menuBarShowsFreeSpace();
}

QString MenuBarLabel::toolTip() const
{
    return tray_->toolTip();
}

void MenuBarLabel::refresh()
{
    const QString shown = text(state_.freeSpace(), showsFreeSpace());
    const QString name = QStringLiteral("Brimwick");
    const QString tip = shown.isEmpty() ? name : name + QLatin1Char('\n') + shown;
    // A state change that leaves the whole gigabytes as they were gives the same tip, and the tray
    // is then left alone.
    if (tray_->toolTip() != tip)
        tray_->setToolTip(tip);
}
