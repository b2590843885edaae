#include "platform/LoginRegistration.h"

#include "platform/AtomicFile.h"
#include "platform/Home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// An XDG autostart entry: a desktop file in the user's autostart folder.
namespace Platform {

namespace {

QString entryPath()
{
    return configFolder() + QStringLiteral("/autostart/com.vantrell.brimwick.desktop");
}

// An Exec argument in double quotes: the quoting rule puts a backslash before '"', '`', '$'
// and '\', then the desktop file's string rule doubles every backslash, and "%" is doubled so
// that it is not read as a field code.
QString execArgument(const QString& word)
{
    QString quoted;
    for (const QChar c : word) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray entryText(const QString& executable)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Brimwick\n"
                          "Exec=%1\n")
        .arg(execArgument(executable))
        .toUtf8();
}

} // namespace

bool opensAtLogin()
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool inEntry = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inEntry || equals < 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if ((key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false"))
            return false;
    }
    return true;
}

QString setOpensAtLogin(bool on, const QString& executable)
{
    const QString path = entryPath();
    if (!on) {
        QFile file(path);
        if (!file.exists() && !QFileInfo(path).isSymLink())
            return {};
        return file.remove() ? QString() : file.errorString();
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    return writeFileAtomically(path, entryText(executable));
}

} // namespace Platform
