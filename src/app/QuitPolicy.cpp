#include "app/QuitPolicy.h"

QuitAnswer decideQuit(QuitRequest request, bool allowTermination, bool trayAvailable)
{
    if (allowTermination || !trayAvailable)
        return QuitAnswer::terminate;
    switch (request) {
    case QuitRequest::sessionEnd:
    case QuitRequest::terminateSignal:
        return QuitAnswer::terminate;
    case QuitRequest::userQuit:
    case QuitRequest::windowClosed:
        return QuitAnswer::hideToTray;
    }
    return QuitAnswer::hideToTray;
}
