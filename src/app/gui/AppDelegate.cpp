/*
 * Connects the ways the program is asked to stop with decideQuit and carries out the answer.
 * Requests from the shortcut and the termination signal go through requestQuit, while closing the
 * main window is caught by the event filter installed on it. Both ways end either in leaving the
 * event loop or in a hidden window, which reopen brings back.
 */
#include "app/gui/AppDelegate.h"

#include "platform/TerminationSignal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

bool AppDelegate::allowTermination = false;

AppDelegate::AppDelegate(QWidget* mainWindow, bool trayAvailable, QObject* parent)
    : QObject(parent)
    , window_(mainWindow)
    , trayAvailable_(trayAvailable)
{
    // With a tray the process outlives its window; without one, closing it must end the process.
    QApplication::setQuitOnLastWindowClosed(!trayAvailable_);
    window_->installEventFilter(this);
    auto* quit = new QShortcut(QKeySequence::Quit, window_);
    // The default context would fire only while the main window is active; this one also covers
    // the program's other windows.
    quit->setContext(Qt::ApplicationShortcut);
    connect(quit, &QShortcut::activated, this, [this] { requestQuit(QuitRequest::userQuit); });
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { requestQuit(QuitRequest::sessionEnd); });
    connect(new TerminationSignal(this), &TerminationSignal::received, this,
            [this] { requestQuit(QuitRequest::terminateSignal); });
}

void AppDelegate::requestQuit(QuitRequest request)
{
    if (decideQuit(request, allowTermination, trayAvailable_) == QuitAnswer::terminate) {
        // exit only tells the event loop to stop and then comes back here, so the return is needed
        // to keep the window from being hidden as well.
        QApplication::exit(0);
        return;
    }
    if (window_)
        window_->hide();
}

void AppDelegate::reopen()
{
    if (!window_)
        return;
    window_->show();
    // Only the minimised bit is cleared, so a maximised window comes back maximised.
    window_->setWindowState((window_->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window_->raise();
    window_->activateWindow();
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Close) {
        const QuitAnswer answer = decideQuit(QuitRequest::windowClosed, allowTermination, trayAvailable_);
        if (answer == QuitAnswer::hideToTray) {
            // Accepting the close hides the window; the process stays for the tray.
            event->accept();
            return false;
        }
        QApplication::exit(0);
        return false;
    }
    return QObject::eventFilter(watched, event);
}
