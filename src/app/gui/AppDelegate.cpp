#include "app/gui/AppDelegate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

bool AppDelegate::allowTermination = false;

namespace {
// A signal handler may only write to a descriptor; the event loop reads the other end.
int signalPipe[2] = {-1, -1};

void onTerminateSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}
} // namespace

AppDelegate::AppDelegate(QWidget* mainWindow, bool trayAvailable, QObject* parent)
    : QObject(parent), window_(mainWindow), trayAvailable_(trayAvailable)
{
    // With a tray the process outlives its window; without one, closing it must end the process.
    QApplication::setQuitOnLastWindowClosed(!trayAvailable_);
    window_->installEventFilter(this);
    auto* quit = new QShortcut(QKeySequence::Quit, window_);
    quit->setContext(Qt::ApplicationShortcut);
    connect(quit, &QShortcut::activated, this, [this] { requestQuit(QuitRequest::userQuit); });
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { requestQuit(QuitRequest::sessionEnd); });
    installTerminationSignal();
}

AppDelegate::~AppDelegate()
{
    if (signalNotifier_)
        std::signal(SIGTERM, SIG_DFL);
}

void AppDelegate::installTerminationSignal()
{
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    signalNotifier_ = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(signalNotifier_, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(signalPipe[1], &byte, 1);
        requestQuit(QuitRequest::terminateSignal);
    });
    struct sigaction action {};
    action.sa_handler = onTerminateSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}

void AppDelegate::requestQuit(QuitRequest request)
{
    if (decideQuit(request, allowTermination, trayAvailable_) == QuitAnswer::terminate) {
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
