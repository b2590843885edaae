#pragma once

#include "app/CommandLine.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <memory>

class AppDelegate;
class AppState;
class ContentView;
class MenuBarLabel;
class MenuBarPanel;

// The interactive program: one central state, the main window and the tray item with its panel.
class BrimwickApp : public QObject {
    Q_OBJECT
public:
    explicit BrimwickApp(CommandLine commandLine);
    ~BrimwickApp() override;

    // Shows the window, starts screenshot mode when the command line asks for it, and runs the
    // event loop; returns the exit status.
    int run();

    AppState& state() const { return *state_; }
    ContentView& window() const { return *window_; }
    AppDelegate& delegate() const { return *delegate_; }

private:
    void togglePanel(const QRect& anchor);

    const CommandLine commandLine_;
    std::unique_ptr<AppState> state_;
    std::unique_ptr<ContentView> window_;
    AppDelegate* delegate_ = nullptr;
    MenuBarLabel* label_ = nullptr;
    QPointer<MenuBarPanel> panel_;
};
