/*
 * Passes the switch's wish on to the platform's login registration and answers with the state read
 * back from it.
 */
#include "engine/services/LoginItem.h"

#include "engine/common/ActivityLog.h"
#include "platform/Executable.h"
#include "platform/LoginRegistration.h"

namespace LoginItem {

bool isEnabled()
{
    return Platform::opensAtLogin();
}

bool set(bool on)
{
    QString error;
    if (!on) {
        // Turning off needs no program path, so it works even when the path cannot be resolved.
        error = Platform::setOpensAtLogin(false, QString());
    } else if (const std::optional<QString> executable = Platform::executablePath()) {
        error = Platform::setOpensAtLogin(true, *executable);
    } else {
        error = QStringLiteral("cannot resolve app executable path");
    }
    if (!error.isEmpty())
        ActivityLog::shared().add(QStringLiteral("[fail] open at login: ") + error);
    return isEnabled();
}

} // namespace LoginItem
