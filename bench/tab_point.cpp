// Prints where the top-bar button of a screen sits in the main window, as "X Y" in window
// coordinates, for bench/monitor_idle to click it with xdotool in a real window.
//
//   tab_point TAB WIDTH HEIGHT     (TAB: a screen's raw value, such as monitor, ai or log)
//
// Run it with the HOME and fonts of the window measured: the buttons are as wide as their
// titles.

#include "app/AppState.h"
#include "ui/Theme.h"
#include "ui/shell/BarIconButton.h"
#include "ui/shell/ContentView.h"
#include "ui/shell/TabButton.h"

#include <QApplication>

#include <cstdio>

namespace {

template <typename Button> QWidget* buttonFor(QWidget& window, AppTab tab)
{
    for (Button* button : window.findChildren<Button*>()) {
        if (button->tab() == tab)
            return button;
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const auto usage = [] {
        std::fprintf(stderr, "usage: tab_point TAB WIDTH HEIGHT\n");
        return 2;
    };
    if (argc != 4)
        return usage();
    const std::optional<AppTab> tab = fromRaw<AppTab>(QString::fromLocal8Bit(argv[1]));
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    if (!tab || width <= 0 || height <= 0)
        return usage();
    Theme::install(app);
    AppState state;
    ContentView window(state);
    window.resize(width, height);
    window.show();
    QCoreApplication::processEvents();
    const AppTab shown = *tab;
    QWidget* button = buttonFor<TabButton>(window, shown);
    if (!button)
        button = buttonFor<BarIconButton>(window, shown);
    if (!button) {
        std::fprintf(stderr, "tab_point: no top-bar button shows %s\n", argv[1]);
        return 1;
    }
    const QPoint centre = button->mapTo(&window, button->rect().center());
    std::printf("%d %d\n", centre.x(), centre.y());
    return 0;
}
