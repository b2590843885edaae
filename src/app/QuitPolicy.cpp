/*
 * Decides what a quit request leads to: permission and SIGTERM outrank the tray, and a running
 * clean matters last.
 */
#include "app/QuitPolicy.h"

QuitAnswer decideQuit(QuitRequest request, bool allowTermination, bool trayAvailable, bool cleaning)
{
    if (allowTermination || request == QuitRequest::terminateSignal)
        return QuitAnswer::terminate;
    if (trayAvailable)
        return QuitAnswer::hideToTray;
    return cleaning ? QuitAnswer::terminateAfterClean : QuitAnswer::terminate;
}
