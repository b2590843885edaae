#pragma once

#include "app/CommandLine.h"
#include "models/AppTab.h"

#include <QSize>
#include <QWidget>

class AppState;
class QVBoxLayout;
class TopBar;
class WindowChrome;

// The main window: the top bar over the one screen that `AppState::tab()` selects, on the dark
// backdrop, in a frame of our own (see WindowChrome). Each time the tab changes, the screen is
// created afresh, so leaving a screen discards its view-local state.
class ContentView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize minimumContentSize {1040, 700};

    explicit ContentView(AppState& state, CommandLine commandLine = {}, QWidget* parent = nullptr);

    TopBar* topBar() const { return topBar_; }
    WindowChrome* chrome() const { return chrome_; }
    // The screen shown now.
    QWidget* screen() const { return screen_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void followTab();

    AppState& state_;
    const CommandLine commandLine_;
    TopBar* topBar_;
    WindowChrome* chrome_;
    QVBoxLayout* column_;
    QWidget* screen_ = nullptr;
    AppTab shownTab_;
};
