#pragma once

#include <QObject>

#include <memory>

class AppDelegate;
class AppState;
class QSystemTrayIcon;
class QWidget;

// The interactive program: one central state, the main window and the tray icon.
class BrimwickApp : public QObject {
    Q_OBJECT
public:
    BrimwickApp();
    ~BrimwickApp() override;

    // Shows the window and runs the event loop; returns the exit status.
    int run();

    AppState& state() const { return *state_; }
    QWidget& window() const { return *window_; }
    AppDelegate& delegate() const { return *delegate_; }

private:
    void createTray();

    std::unique_ptr<AppState> state_;
    std::unique_ptr<QWidget> window_;
    AppDelegate* delegate_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
};
