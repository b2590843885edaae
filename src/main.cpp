#include "app/CommandLine.h"
#include "AppDelegate.h"
#include "BrimwickApp.h"
#include "engine/common/Background.h"
#include "engine/disk/DiskReport.h"
#include "engine/services/HeadlessScan.h"
#include "engine/services/UsageStats.h"
#include "platform/SingleInstance.h"
#include "ui/components/kit/KitAccessible.h"

#include <QApplication>
#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// A plain launch first asks for the single instance, before anything of the program exists: a
// second launch then only hands over to the first and ends. Runs that name a non-interactive
// mode neither stand in for the instance nor hand over to it.
int runWindow(const CommandLine& commandLine)
{
    QApplication::setApplicationName(QStringLiteral("Brimwick"));
    // Names the installed desktop entry, which Wayland desktops match the window with.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.vantrell.brimwick"));
    SingleInstance instance;
    if (commandLine.interactive && !instance.claim())
        return 0;
    BrimwickApp brimwick(commandLine);
    QObject::connect(&instance, &SingleInstance::activationRequested, &brimwick.delegate(), &AppDelegate::reopen);
    return brimwick.run();
}

} // namespace

int main(int argc, char** argv)
{
    // The command-line modes are dispatched before any window or central state exists, so they
    // need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine commandLine = CommandLine::parse(arguments);
    UsageStats::setInteractive(commandLine.interactive);
    switch (commandLine.mode) {
    case CommandLine::Mode::scanNotify: {
        QCoreApplication app(argc, argv);
        return HeadlessScan::runAndExit();
    }
    case CommandLine::Mode::measure: {
        QCoreApplication app(argc, argv);
        return DiskReport::print(commandLine.measureFolder);
    }
    case CommandLine::Mode::window:
        break;
    }
    QApplication app(argc, argv);
    Kit::installAccessibility();
    const int status = runWindow(commandLine);
    // The window and its state are gone, what they keep is saved, and no step's result is
    // wanted any more. A step that does not end within the second (a tool, a keyring prompt) is
    // not waited for: the application object would wait for Qt's pool without end, and SIGTERM
    // at logout must end the program at once.
    if (!Background::windDown(std::chrono::seconds(1))) {
        std::fflush(nullptr);
        std::quick_exit(status);
    }
    return status;
}
