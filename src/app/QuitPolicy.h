#pragma once

// Why the program is asked to stop. The end of the session needs no request of its own: it
// arrives as the toolkit's quit, which closes the window and ends the event loop whatever the
// window answers.
enum class QuitRequest {
    userQuit, // the user's quit shortcut
    windowClosed, // the main window's close control
    terminateSignal, // SIGTERM from the system or a service manager
};

enum class QuitAnswer {
    terminate,
    hideToTray,
    // Hide now and end once the running clean has finished, so what it freed is counted and
    // the sizes it measured afterwards are saved.
    terminateAfterClean,
};

// The program lives on in its tray icon: a user's quit or closing the window only hides it.
// It ends when its own Quit item allows it or on SIGTERM — and also when there is no tray,
// since hiding would leave a process nobody can reach; a clean then runs to its end first.
QuitAnswer decideQuit(QuitRequest request, bool allowTermination, bool trayAvailable, bool cleaning);
