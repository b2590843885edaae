#pragma once

#include <QObject>

#include <utility>

// What every store's setters share: a field the screens show is set, then the store's
// `changed()` tells the screens that follow it. A store derives from it beside QObject.
template <typename Store> class Publishes {
protected:
    template <typename T> void assign(T& field, T value)
    {
        field = std::move(value);
        emit static_cast<Store*>(this)->changed();
    }
};
