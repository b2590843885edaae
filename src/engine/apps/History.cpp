/*
 * Finds, reads and replaces the file that holds the history. Reading and saving both go through
 * inspect(), which sorts what lies at the path into missing, readable or damaged: a reader gets
 * entries only from a readable file, while a save moves a damaged one aside before writing. No
 * state is kept between calls.
 */
#include "engine/apps/History.h"

#include "engine/apps/HistoryFormat.h"
#include "platform/Home.h"
#include "platform/KeepAside.h"
#include "platform/SmallFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace AppScanner {

namespace {

// Far beyond any history (an entry takes about a hundred bytes); a larger file is not ours.
constexpr qint64 maximumBytes = 64 * 1024 * 1024;

enum class Stored { missing, readable, damaged };

struct Found {
    Stored stored = Stored::missing;
    QList<SeenApp> apps;
};

Found inspect(const QString& path)
{
    if (const auto bytes = Platform::readSmallFile(path, maximumBytes)) {
        if (auto apps = HistoryFormat::decode(*bytes))
            return {Stored::readable, std::move(*apps)};
        return {Stored::damaged, {}};
    }
    // exists() follows links and is false for one whose target is gone, so isSymLink() has to be
    // asked too.
    const QFileInfo entry(path);
    // Anything at the place counts, a link that leads nowhere too.
    return {entry.exists() || entry.isSymLink() ? Stored::damaged : Stored::missing, {}};
}

} // namespace

QString historyURL()
{
    const QString chosen = qEnvironmentVariable("BRIMWICK_APPS_SEEN");
    if (!chosen.isEmpty())
        return QDir::current().absoluteFilePath(chosen);
    return Platform::applicationSupportFolder() + QStringLiteral("/apps-seen.json");
}

QList<SeenApp> readHistory()
{
    return inspect(historyURL()).apps;
}

void saveHistory(const QList<SeenApp>& apps)
{
    const QString path = historyURL();
    const QByteArray bytes = HistoryFormat::encode(apps);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (inspect(path).stored == Stored::damaged && !Platform::keepAside(path, QStringLiteral(".bad")))
        return;
    // QSaveFile writes to a temporary file: when the write falls short, commit() is not reached
    // and whatever is at the path stays.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        file.commit();
}

} // namespace AppScanner
