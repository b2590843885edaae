/*
 * Makes the one shared signal object on first use and never deletes it.
 */
#include "ui/shell/QuitSignal.h"

QuitSignal& QuitSignal::shared()
{
    static QuitSignal* signal = new QuitSignal;
    return *signal;
}
