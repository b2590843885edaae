#include "app/gui/BrimwickApp.h"

#include "app/AppState.h"
#include "app/gui/AppDelegate.h"
#include "platform/SingleInstance.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

BrimwickApp::BrimwickApp()
{
    Fonts::registerBundled();
    state_ = std::make_unique<AppState>();
    window_ = std::make_unique<QWidget>();
    window_->setWindowTitle(QStringLiteral("Brimwick"));
    window_->resize(1180, 780);
    const bool trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    delegate_ = new AppDelegate(window_.get(), trayAvailable, this);
    if (trayAvailable)
        createTray();
}

BrimwickApp::~BrimwickApp() = default;

void BrimwickApp::createTray()
{
    tray_ = new QSystemTrayIcon(QApplication::windowIcon(), this);
    auto* menu = new QMenu(window_.get());
    menu->addAction(QStringLiteral("Open Brimwick"), this, [this] { delegate_->reopen(); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Quit Brimwick"), this, [this] {
        AppDelegate::allowTermination = true;
        delegate_->requestQuit(QuitRequest::userQuit);
    });
    tray_->setContextMenu(menu);
    tray_->setToolTip(QStringLiteral("Brimwick"));
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            delegate_->reopen();
    });
    tray_->show();
}

int BrimwickApp::run()
{
    auto* instance = new SingleInstance(this);
    if (!instance->claim())
        return 0;
    connect(instance, &SingleInstance::activationRequested, delegate_, &AppDelegate::reopen);
    window_->show();
    return QApplication::exec();
}
