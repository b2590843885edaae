#pragma once

#include "app/QuitPolicy.h"

#include <QObject>
#include <QPointer>

class AppState;
class QWidget;

// Carries out the quit policy for the main window: closing it or the user's quit hides the
// program to its tray icon; the tray's Quit, the end of the session and SIGTERM end it.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    AppDelegate(QWidget* mainWindow, bool trayAvailable, QObject* parent = nullptr);

    // Set by `terminate`: the next quit really ends.
    static bool allowTermination;

    // The state whose running clean a user's quit waits for when there is no tray.
    void watchCleans(const AppState& state);

    void requestQuit(QuitRequest request);
    // Ends the process with `status` past the policy (the tray panel's Quit, screenshot mode).
    void terminate(int status);
    // Brings the main window back (tray "Open", a second launch).
    void reopen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool cleaning() const;
    void carryOut(QuitAnswer answer);
    void quitAfterClean();

    QPointer<QWidget> window_;
    bool trayAvailable_;
    const AppState* state_ = nullptr;
    QMetaObject::Connection pendingQuit_;
};
