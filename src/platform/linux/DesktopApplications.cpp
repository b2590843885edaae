#include "platform/DesktopApplications.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

namespace Platform {

namespace {

// Desktop files are a few kilobytes; anything far larger is not one.
constexpr qint64 maxEntryBytes = 256 * 1024;

struct Entry {
    QString type;
    QString name;
    QString icon;
    QString exec;
    QString tryExec;
    bool hidden = false;
};

// The escapes of a string value: \s, \n, \t, \r and \\.
QString unescaped(const QString& value)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            result += value[i];
            continue;
        }
        switch (const QChar next = value[++i]; next.unicode()) {
        case 's':
            result += ' ';
            break;
        case 'n':
            result += '\n';
            break;
        case 't':
            result += '\t';
            break;
        case 'r':
            result += '\r';
            break;
        default:
            result += next;
        }
    }
    return result;
}

// The keys of the [Desktop Entry] group that name the application and its program; localised
// names are not used, so a row reads the same whatever the language.
Entry parse(const QByteArray& text)
{
    Entry entry;
    bool inMainGroup = false;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inMainGroup || equals < 0)
            continue;
        const QByteArray key = line.first(equals).trimmed();
        const QString value = unescaped(QString::fromUtf8(line.sliced(equals + 1).trimmed()));
        if (key == "Type")
            entry.type = value;
        else if (key == "Name")
            entry.name = value;
        else if (key == "Icon")
            entry.icon = value;
        else if (key == "Exec")
            entry.exec = value;
        else if (key == "TryExec")
            entry.tryExec = value;
        else if (key == "Hidden")
            entry.hidden = value == QLatin1String("true");
    }
    return entry;
}

// The program of an Exec line: its first argument, which may be quoted, with the escapes
// allowed inside quotes (\", \`, \$, \\).
QString program(const QString& exec)
{
    QString word;
    qsizetype i = 0;
    while (i < exec.size() && exec[i] == ' ')
        ++i;
    if (i < exec.size() && exec[i] == '"') {
        for (++i; i < exec.size() && exec[i] != '"'; ++i) {
            if (exec[i] == '\\' && i + 1 < exec.size())
                ++i;
            word += exec[i];
        }
        return word;
    }
    for (; i < exec.size() && exec[i] != ' '; ++i)
        word += exec[i];
    return word;
}

// Where the program really lies, every link resolved; empty when it cannot be found.
QString resolved(const QString& program)
{
    if (program.isEmpty())
        return QString();
    const QString found = program.startsWith('/') ? program : QStandardPaths::findExecutable(program);
    return found.isEmpty() ? QString() : QFileInfo(found).canonicalFilePath();
}

std::optional<Entry> readEntry(const QString& path)
{
    QFile file(path);
    if (file.size() > maxEntryBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(file.read(maxEntryBytes));
}

} // namespace

QList<DesktopApplication> readDesktopApplications()
{
    QList<DesktopApplication> applications;
    QSet<QString> seenIds;
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        QStringList files;
        QDirIterator walk(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (walk.hasNext())
            files.append(walk.next());
        files.sort();
        for (const QString& path : files) {
            // The desktop file id: the path below the folder with "/" turned into "-".
            const QString id = path.mid(folder.size() + 1).replace('/', '-');
            if (seenIds.contains(id))
                continue;
            seenIds.insert(id);
            const std::optional<Entry> entry = readEntry(path);
            if (!entry || entry->hidden || entry->type != QLatin1String("Application") || entry->name.isEmpty())
                continue;
            QStringList executables;
            for (const QString& named : {program(entry->exec), entry->tryExec}) {
                const QString executable = resolved(named);
                if (!executable.isEmpty() && !executables.contains(executable))
                    executables.append(executable);
            }
            if (!executables.isEmpty())
                applications.append({path, entry->name, entry->icon, executables});
        }
    }
    return applications;
}

} // namespace Platform
