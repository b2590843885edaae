/*
 * Hands a URL to the desktop, except for one scheme that is refused with false.
 */
#include "platform/gui/OpenURL.h"

#include <QDesktopServices>

namespace Platform {

bool openURL(const QUrl& url)
{
    if (url.scheme() == QLatin1String("x-apple.systempreferences"))
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace Platform
