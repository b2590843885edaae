/*
 * Builds the interactive program and runs its event loop. The constructor makes the state first,
 * then the window that refers to it, then the delegate that acts on both; a tray item follows only
 * where the system offers a tray. Activating that item opens or closes the panel, whose callback
 * leads back to the delegate to bring the window up again. The QApplication must exist before the
 * constructor runs, since theme and icon are applied to it.
 */
#include "BrimwickApp.h"

#include "app/AppState.h"
#include "AppDelegate.h"
#include "stores/AppsStore.h"
#include "ui/Theme.h"
#include "ui/shell/ContentView.h"
#include "ui/shell/Logo.h"
#include "ui/shell/MenuBarLabel.h"
#include "ui/shell/MenuBarPanel.h"
#include "ui/shell/QuitSignal.h"
#include "ui/shell/Snapshot.h"

#include "stores/AIStore.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QWindow>

namespace {
// Some window of the program can be seen: shown, not minimised and not wholly covered (the
// window system then stops asking it to draw).
bool someWindowSeen()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWindow* window) {
        return window->isVisible() && !(window->windowStates() & Qt::WindowMinimized) && window->isExposed();
    });
}
} // namespace

BrimwickApp::BrimwickApp(CommandLine commandLine)
    : commandLine_(std::move(commandLine))
{
    Theme::install(*qApp);
    QApplication::setWindowIcon(Logo::icon());
    state_ = std::make_unique<AppState>();
    state_->ai().setVisibility(someWindowSeen);
    state_->apps().setPrintsReport(commandLine_.appsReport);
    window_ = std::make_unique<ContentView>(*state_, commandLine_);
    window_->resize(1180, 780);
    const bool trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    delegate_ = new AppDelegate(window_.get(), trayAvailable, this);
    delegate_->watchCleans(*state_);
    connect(&QuitSignal::shared(), &QuitSignal::quitRequested, delegate_, &AppDelegate::terminate);
    if (trayAvailable) {
        label_ = new MenuBarLabel(*state_, this);
        connect(label_, &MenuBarLabel::activated, this, &BrimwickApp::togglePanel);
        label_->tray().show();
    }
}

BrimwickApp::~BrimwickApp()
{
    // The panel refers to the state, so it goes before the members are destroyed. If it has
    // already closed, the pointer is null and the delete does nothing.
    delete panel_;
}

void BrimwickApp::togglePanel(const QRect& anchor)
{
    if (panel_) {
        panel_->close();
        return;
    }
    panel_ = new MenuBarPanel(*state_, [this] { delegate_->reopen(); });
    // Closing destroys the panel, which turns panel_ null, so the next activation builds a new
    // one.
    panel_->setAttribute(Qt::WA_DeleteOnClose);
    panel_->popUp(anchor);
}

int BrimwickApp::run()
{
    window_->show();
    if (commandLine_.screenshot) {
        // Started from the event loop once the window is up, never inside the show itself.
        QMetaObject::invokeMethod(
            this, [this] { Snapshot::run(*state_, *commandLine_.screenshot); }, Qt::QueuedConnection);
    }
    return QApplication::exec();
}
