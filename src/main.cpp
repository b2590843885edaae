#include "engine/DiskReport.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv)
{
    // Command-line modes end the process before any window exists, so they need no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--measure") == 0) {
            QCoreApplication app(argc, argv);
            DiskReport::printAndExit();
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brimwick"));
    Fonts::registerBundled();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Brimwick"));
    window.resize(1180, 780);
    window.show();
    return QApplication::exec();
}
