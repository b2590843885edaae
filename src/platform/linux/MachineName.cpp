/*
 * Finds the name to show for this machine. machineDisplayName tries three sources in order: an
 * override set for tests, the PRETTY_HOSTNAME assignment in /etc/machine-info, and the system's
 * host name. The override is shared by the whole process and guarded by a mutex, while
 * prettyHostname works purely on the bytes it is given.
 */
#include "platform/MachineName.h"

#include "platform/SmallFile.h"

#include <QMutex>
#include <QStringList>
#include <QSysInfo>

namespace Platform {

namespace {

QMutex overrideLock;
// Kept apart from overrideName so that an override can also say that the machine has no name.
bool overridden = false;
std::optional<QString> overrideName;

// The value of a shell-style assignment: quotes taken off, and inside double quotes the
// backslash escapes of the characters the shell gives a meaning there.
QString unquoted(const QString& value)
{
    // Inside single quotes the shell gives no character a meaning, so the text is taken as it
    // stands.
    if (value.size() >= 2 && value.front() == QLatin1Char('\'') && value.back() == QLatin1Char('\''))
        return value.mid(1, value.size() - 2);
    // A quote without its partner is not taken off; the value is returned unchanged.
    if (value.size() < 2 || value.front() != QLatin1Char('"') || value.back() != QLatin1Char('"'))
        return value;
    const QString inner = value.mid(1, value.size() - 2);
    QString result;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner.at(i);
        // The text a\"b becomes a"b, while the backslash in a\n stays because n is not in the set.
        // A backslash at the very end also stays.
        if (c == QLatin1Char('\\') && i + 1 < inner.size() && QStringLiteral("\"\\$`").contains(inner.at(i + 1))) {
            // Stepping past the escaped character keeps the second backslash of a pair from
            // starting another escape.
            result.append(inner.at(++i));
            continue;
        }
        result.append(c);
    }
    return result;
}

} // namespace

std::optional<QString> prettyHostname(const QByteArray& machineInfo)
{
    std::optional<QString> found;
    const QStringList lines = QString::fromUtf8(machineInfo).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0 || line.left(equals).trimmed() != QLatin1String("PRETTY_HOSTNAME"))
            continue;
        // As in the shell, the last assignment wins.
        found = unquoted(line.mid(equals + 1).trimmed()).trimmed();
    }
    // An empty last assignment cancels an earlier one, and machineDisplayName then falls back to
    // the host name.
    if (!found || found->isEmpty())
        return std::nullopt;
    return found;
}

std::optional<QString> machineDisplayName()
{
    {
        // The inner block ends the lock before the file is read.
        QMutexLocker locker(&overrideLock);
        if (overridden)
            return overrideName;
    }
    if (const std::optional<QByteArray> info = readSmallFile(QStringLiteral("/etc/machine-info"), 64 * 1024)) {
        if (std::optional<QString> pretty = prettyHostname(*info))
            return pretty;
    }
    const QString host = QSysInfo::machineHostName().trimmed();
    if (host.isEmpty())
        return std::nullopt;
    return host;
}

void setMachineDisplayNameForTesting(std::optional<QString> name)
{
    QMutexLocker locker(&overrideLock);
    overridden = true;
    overrideName = std::move(name);
}

void resetMachineDisplayNameForTesting()
{
    QMutexLocker locker(&overrideLock);
    overridden = false;
    overrideName.reset();
}

} // namespace Platform
