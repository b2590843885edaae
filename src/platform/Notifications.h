#pragma once

#include <QString>

#include <optional>

namespace Platform {

// Shows a desktop notification from Brimwick through the desktop's notification service and
// waits at most 5 seconds for the service to take it. True when it did (it answered with the
// notification's number); false without a session bus, on an error answer or on no answer.
bool postNotification(const QString& title, const QString& body);

// The same through the desktop's command-line notifier (`notify-send title body`), for when the
// service could not be reached. Waits for the tool; what it reports is ignored.
void postNotificationWithTool(const QString& title, const QString& body);

// Tests shorten the wait for the service's answer; nothing brings back the 5 seconds.
void setNotificationWaitForTesting(std::optional<int> milliseconds);

} // namespace Platform
