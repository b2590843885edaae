#pragma once

#include <QUrl>

namespace Platform {

// Opens a web page or a settings pane with whatever the desktop assigns to it; whether it was
// handed over. macOS settings panes ("x-apple.systempreferences:") have no counterpart here:
// they are reported as not opened, without asking the desktop.
bool openURL(const QUrl& url);

} // namespace Platform
