#include "AppDelegate.h"

#include "app/AppState.h"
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
    // The policy decides when the process ends, also when the last window closes without a tray:
    // a clean running then is waited for.
    QApplication::setQuitOnLastWindowClosed(false);
    window_->installEventFilter(this);
    auto* quit = new QShortcut(QKeySequence::Quit, window_);
    quit->setContext(Qt::ApplicationShortcut);
    connect(quit, &QShortcut::activated, this, [this] { requestQuit(QuitRequest::userQuit); });
    // The session manager's save requests (commitDataRequest) come at every save, a logout or
    // not, so they end nothing; at the end of the session the toolkit quits by itself.
    connect(new TerminationSignal(this), &TerminationSignal::received, this,
            [this] { requestQuit(QuitRequest::terminateSignal); });
}

void AppDelegate::watchCleans(const AppState& state)
{
    state_ = &state;
}

bool AppDelegate::cleaning() const
{
    return state_ && state_->phase() == AppPhase::cleaning;
}

void AppDelegate::requestQuit(QuitRequest request)
{
    carryOut(decideQuit(request, allowTermination, trayAvailable_, cleaning()));
}

void AppDelegate::carryOut(QuitAnswer answer)
{
    switch (answer) {
    case QuitAnswer::terminate:
        QApplication::exit(0);
        return;
    case QuitAnswer::terminateAfterClean:
        quitAfterClean();
        [[fallthrough]];
    case QuitAnswer::hideToTray:
        if (window_)
            window_->hide();
        return;
    }
}

void AppDelegate::terminate(int status)
{
    allowTermination = true;
    QCoreApplication::exit(status);
}

void AppDelegate::quitAfterClean()
{
    if (pendingQuit_)
        return;
    // The clean flow counts and saves what it freed before it leaves the cleaning phase.
    pendingQuit_ = connect(state_, &AppState::changed, this, [this] {
        if (!cleaning())
            QApplication::exit(0);
    });
}

void AppDelegate::reopen()
{
    // Brought back while waiting for a clean to end, the program stays.
    disconnect(pendingQuit_);
    pendingQuit_ = {};
    if (!window_)
        return;
    window_->show();
    window_->setWindowState((window_->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window_->raise();
    window_->activateWindow();
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Close) {
        // Accepting the close hides the window; whether the process goes too is the policy's.
        event->accept();
        switch (decideQuit(QuitRequest::windowClosed, allowTermination, trayAvailable_, cleaning())) {
        case QuitAnswer::terminate:
            QApplication::exit(0);
            break;
        case QuitAnswer::terminateAfterClean:
            quitAfterClean();
            break;
        case QuitAnswer::hideToTray:
            break;
        }
        return false;
    }
    return QObject::eventFilter(watched, event);
}
