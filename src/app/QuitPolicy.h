#pragma once

// Why the program is asked to stop.
enum class QuitRequest {
    userQuit, // the user's quit shortcut
    windowClosed, // the main window's close control
    sessionEnd, // logout, restart or shutdown
    terminateSignal, // SIGTERM from the system or a service manager
};

enum class QuitAnswer { terminate, hideToTray };

// The program lives on in its tray icon: a user's quit or closing the window only hides it.
// It ends when its own Quit item allows it, when the session ends, or on SIGTERM — and also
// whenever there is no tray, since hiding would leave a process nobody can reach.
QuitAnswer decideQuit(QuitRequest request, bool allowTermination, bool trayAvailable);
