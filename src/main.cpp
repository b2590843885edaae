#include "ui/Fonts.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brimwick"));
    Fonts::registerBundled();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Brimwick"));
    window.resize(1180, 780);
    window.show();
    return QApplication::exec();
}
