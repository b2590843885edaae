/*
 * Reads the process's mount table and answers whether anything is mounted below a folder.
 * mountInfo supplies the text, either the one given for tests or the kernel's, mountPoints takes
 * the decoded paths from it, and holdsMountPoint compares a path with such a list. The given text
 * is shared and guarded by a mutex.
 */
#include "platform/Mounts.h"

#include <QFile>
#include <QMutex>

namespace Platform {

namespace {

QMutex mountInfoLock;
std::optional<QByteArray> givenMountInfo;

std::optional<QByteArray> mountInfo()
{
    {
        QMutexLocker locker(&mountInfoLock);
        if (givenMountInfo)
            return givenMountInfo;
    }
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray text = table.readAll();
    // readAll returns what it got even after an error. A table cut short would hide mounts, so it
    // is refused as a whole.
    if (table.error() != QFileDevice::NoError)
        return std::nullopt;
    return text;
}

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

// The table writes a space, tab, line feed and backslash of a path as a backslash and three
// octal digits; anything else stands as itself.
QByteArray unescaped(const QByteArray& field)
{
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // "\040" becomes 0 * 64 + 4 * 8 + 0 = 32, a space. The length check keeps the three digits
        // inside the field.
        if (field.at(i) == '\\' && i + 3 < field.size() && isOctal(field.at(i + 1)) && isOctal(field.at(i + 2))
            && isOctal(field.at(i + 3))) {
            bytes.append(
                char(((field.at(i + 1) - '0') << 6) | ((field.at(i + 2) - '0') << 3) | (field.at(i + 3) - '0')));
            // Together with the loop's own step this passes the backslash and its three digits.
            i += 3;
        } else {
            bytes.append(field.at(i));
        }
    }
    return bytes;
}

} // namespace

std::optional<QList<QByteArray>> mountPoints()
{
    const std::optional<QByteArray> text = mountInfo();
    if (!text)
        return std::nullopt;
    QList<QByteArray> points;
    for (const QByteArray& line : text->split('\n')) {
        // mount id, parent id, major:minor, root, mount point, ...
        const QList<QByteArray> fields = line.split(' ');
        // Blanks within a path are escaped, so splitting at blanks leaves the path whole, and it
        // is decoded only afterwards. The empty piece after the last line feed has too few fields
        // and drops out.
        if (fields.size() > 4)
            points.append(unescaped(fields.at(4)));
    }
    return points;
}

// Counts mounts strictly below the path, not one on the path itself. The closing slash keeps
// "/mnt/a" from matching "/mnt/ab".
bool holdsMountPoint(const QByteArray& path, const QList<QByteArray>& points)
{
    const QByteArray prefix = path.endsWith('/') ? path : path + '/';
    for (const QByteArray& point : points) {
        if (point.size() > prefix.size() && point.startsWith(prefix))
            return true;
    }
    return false;
}

void setMountInfoForTesting(std::optional<QByteArray> text)
{
    QMutexLocker locker(&mountInfoLock);
    givenMountInfo = std::move(text);
}

} // namespace Platform
