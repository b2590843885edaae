/*
 * Builds the interactive program and runs its event loop. The state comes before the window that
 * shows it, and the window before the delegate that watches it; the tray label is added only where
 * the desktop offers a tray. Activating the label opens the panel, or closes one that is open.
 */
#include "app/gui/BrimwickApp.h"

#include "app/AppState.h"
#include "app/gui/AppDelegate.h"
#include "platform/SingleInstance.h"
#include "ui/ContentView.h"
#include "ui/Logo.h"
#include "ui/MenuBarLabel.h"
#include "ui/MenuBarPanel.h"
#include "ui/Snapshot.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QSystemTrayIcon>

BrimwickApp::BrimwickApp()
{
    Theme::install(*qApp);
    QApplication::setWindowIcon(Logo::icon());
    state_ = std::make_unique<AppState>();
    window_ = std::make_unique<ContentView>(*state_);
    window_->resize(1180, 780);
    const bool trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    delegate_ = new AppDelegate(window_.get(), trayAvailable, this);
    if (trayAvailable) {
        label_ = new MenuBarLabel(*state_, this);
        connect(label_, &MenuBarLabel::activated, this, &BrimwickApp::togglePanel);
        label_->tray().show();
    }
}

BrimwickApp::~BrimwickApp()
{
    // The destructor's body runs before the members are destroyed, so a panel that is still open
    // goes while the state it was given exists.
    delete panel_;
}

void BrimwickApp::togglePanel(const QRect& anchor)
{
    if (panel_) {
        panel_->close();
        return;
    }
    panel_ = new MenuBarPanel(*state_, [this] { delegate_->reopen(); });
    // Closing deletes the panel instead of hiding it, so each opening builds a new one.
    panel_->setAttribute(Qt::WA_DeleteOnClose);
    panel_->popUp(anchor);
}

int BrimwickApp::run()
{
    // A screenshot run drives its own window and ends itself: it neither hands over to a running
    // instance nor stands in for one.
    if (!Snapshot::request(QCoreApplication::arguments())) {
        auto* instance = new SingleInstance(this);
        // When the claim fails, the process ends with status 0 before its window is ever shown.
        if (!instance->claim())
            return 0;
        connect(instance, &SingleInstance::activationRequested, delegate_, &AppDelegate::reopen);
    }
    window_->show();
    return QApplication::exec();
}
