#include "platform/RunningApplications.h"

#include "platform/BundleInfo.h"
#include "platform/FolderEntries.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <climits>
#include <unistd.h>

namespace Platform {

namespace {

QMutex procRootLock;
QString procRoot;

QString currentProcRoot()
{
    QMutexLocker locker(&procRootLock);
    return procRoot.isEmpty() ? QStringLiteral("/proc") : procRoot;
}

// The process numbers of the table, ascending.
QList<qint64> processNumbers(const QString& root)
{
    QList<qint64> numbers;
    for (const FolderEntry& entry : folderEntries(root).value_or(QList<FolderEntry>())) {
        bool isNumber = false;
        const qint64 number = entry.name.toLongLong(&isNumber);
        if (isNumber && number > 0 && entry.name == QString::number(number))
            numbers.append(number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The executable of a process as the kernel names it; nothing when it cannot be read.
std::optional<QString> executableOf(const QString& processFolder)
{
    char target[PATH_MAX];
    const ssize_t length
        = readlink(QFile::encodeName(processFolder + QStringLiteral("/exe")).constData(), target, sizeof target);
    if (length <= 0 || length == static_cast<ssize_t>(sizeof target))
        return std::nullopt;
    auto path = decodeFileName(QByteArrayView(target, length));
    // A replaced executable keeps running from its old file; its bundle is still the one it came from.
    if (path && path->endsWith(QLatin1String(" (deleted)")))
        path->chop(10);
    return path;
}

// The bundle whose Contents/MacOS folder holds the executable, innermost first.
std::optional<QString> bundleOf(const QString& executable)
{
    static const QLatin1String marker(".app/Contents/MacOS/");
    const qsizetype at = executable.lastIndexOf(marker);
    if (at <= 0 || executable.at(at - 1) == QLatin1Char('/') || executable.size() == at + marker.size())
        return std::nullopt;
    return executable.left(at + 4);
}

} // namespace

void setProcRootForTesting(const QString& root)
{
    QMutexLocker locker(&procRootLock);
    procRoot = root;
}

QStringList runningApplicationIDs()
{
    QStringList ids {QString::fromLatin1(ownBundleIdentifier)};
    const QString root = currentProcRoot();
    QHash<QString, QString> identifierOfBundle; // each bundle read once
    for (const qint64 process : processNumbers(root)) {
        const auto executable = executableOf(root + QLatin1Char('/') + QString::number(process));
        const auto bundle = executable ? bundleOf(*executable) : std::nullopt;
        if (!bundle)
            continue;
        auto known = identifierOfBundle.constFind(*bundle);
        if (known == identifierOfBundle.constEnd())
            known = identifierOfBundle.insert(*bundle, bundleInfo(*bundle).value(QStringLiteral("CFBundleIdentifier")));
        if (!known->isEmpty() && !ids.contains(*known))
            ids.append(*known);
    }
    return ids;
}

} // namespace Platform
