#include "platform/gui/ApplicationIcon.h"

#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>

namespace Platform {

namespace {

// Desktop entries are small; a larger file is not one worth reading for its icon.
constexpr qint64 largestEntry = 256 * 1024;

// The Icon key of the entry's main group: a theme icon name or an absolute path.
QString desktopEntryIcon(const QString& path)
{
    QFile file(path);
    if (file.size() > largestEntry || !file.open(QIODevice::ReadOnly))
        return {};
    bool inMainGroup = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (inMainGroup && line.startsWith("Icon="))
            return QString::fromUtf8(line.mid(5)).trimmed();
    }
    return {};
}

} // namespace

QIcon applicationIcon(const QString& path)
{
    // Applications here are desktop entries: their icon is the one the entry names.
    if (path.endsWith(QLatin1String(".desktop"))) {
        const QString icon = desktopEntryIcon(path);
        if (QFileInfo(icon).isAbsolute() && QFileInfo(icon).isFile())
            return QIcon(icon);
        if (!icon.isEmpty() && !icon.contains(QLatin1Char('/')) && QIcon::hasThemeIcon(icon))
            return QIcon::fromTheme(icon);
    }
    return QFileIconProvider().icon(QFileInfo(path));
}

} // namespace Platform
