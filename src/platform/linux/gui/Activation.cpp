/*
 * Turns Qt's application state changes into one signal, sent only on a change to active.
 */
#include "platform/gui/Activation.h"

#include <QGuiApplication>

namespace Platform {

Activation::Activation()
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            emit becameActive();
    });
}

Activation& Activation::shared()
{
    // The first call needs the application object to exist; the relay is never deleted.
    static Activation* relay = new Activation;
    return *relay;
}

} // namespace Platform
