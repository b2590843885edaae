#pragma once

#include <QObject>

// How the shell asks the program to end for good (the tray panel's Quit, the end of screenshot
// mode). The entry point owns the quit policy and answers it; a shell with no entry point
// around it (a test) ends nothing.
class QuitSignal : public QObject {
    Q_OBJECT
public:
    static QuitSignal& shared();

signals:
    // End the process with `status`, past the policy that would only hide the window.
    void quitRequested(int status);

private:
    QuitSignal() = default;
};
