#include "app/gui/BrimwickApp.h"
#include "engine/DiskReport.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace {
bool hasArgument(int argc, char** argv, const char* flag)
{
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], flag) == 0)
            return true;
    }
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    // The command-line modes end the process before any window or central state exists, so
    // they need no display.
    if (hasArgument(argc, argv, "--scan-notify")) {
        QCoreApplication app(argc, argv);
        std::fprintf(stderr, "brimwick: --scan-notify is not available in this version\n");
        return 2;
    }
    if (hasArgument(argc, argv, "--measure")) {
        QCoreApplication app(argc, argv);
        DiskReport::printAndExit();
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brimwick"));
    BrimwickApp brimwick;
    return brimwick.run();
}
