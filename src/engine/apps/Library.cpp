#include "engine/apps/Library.h"

#include "engine/apps/Text.h"
#include "platform/FolderEntries.h"

namespace AppScanner {

namespace {

const QString groupContainers = QStringLiteral("Group Containers");

// Ten characters, each a letter or a number, as a team identifier is made.
bool isTeamIdentifier(QStringView text)
{
    qsizetype count = 0;
    bool valid = true;
    Text::forEachCharacter(text, [&](QStringView character) {
        valid = ++count <= 10 && Text::isLetterOrNumber(character);
        return valid;
    });
    return valid && count == 10;
}

QString stemOf(const QString& name)
{
    for (const QString& ending : strippedEndings()) {
        if (name.size() >= ending.size() && name.right(ending.size()).toLower() == ending)
            return name.chopped(ending.size());
    }
    return name;
}

} // namespace

const QStringList& libraryFolders()
{
    static const QStringList folders{
        QStringLiteral("Application Support"), QStringLiteral("Caches"),
        QStringLiteral("Preferences"),         QStringLiteral("Preferences/ByHost"),
        QStringLiteral("Logs"),                QStringLiteral("Saved Application State"),
        QStringLiteral("HTTPStorages"),        QStringLiteral("WebKit"),
        QStringLiteral("Cookies"),             QStringLiteral("LaunchAgents"),
    };
    return folders;
}

const QStringList& protectedFolders()
{
    static const QStringList folders{QStringLiteral("Containers"), groupContainers};
    return folders;
}

const QStringList& vendorFolders()
{
    static const QStringList folders{QStringLiteral("Application Support"), QStringLiteral("Caches"),
                                     QStringLiteral("Logs")};
    return folders;
}

const QStringList& strippedEndings()
{
    static const QStringList endings{QStringLiteral(".plist"), QStringLiteral(".savedstate"),
                                     QStringLiteral(".binarycookies")};
    return endings;
}

QList<Item> listLibrary(bool fullDiskAccess, const QString& home)
{
    const QString base = home + QStringLiteral("/Library/");
    QStringList folders = libraryFolders();
    if (fullDiskAccess)
        folders += protectedFolders();
    QList<Item> items;
    for (const QString& folder : folders) {
        const auto entries = Platform::folderEntries(base + folder);
        if (!entries)
            continue;
        const QString prefix = base + folder + QLatin1Char('/');
        for (const Platform::FolderEntry& entry : *entries) {
            if (entry.name.startsWith(QLatin1Char('.')))
                continue;
            QString stem = stemOf(entry.name);
            if (folder == groupContainers)
                stem = withoutGroupPrefix(stem);
            QString key = stem.toLower();
            items.append({prefix + entry.name, folder, std::move(stem), std::move(key)});
        }
    }
    return items;
}

QString withoutGroupPrefix(const QString& name)
{
    if (name.size() >= 6 && name.left(6).toLower() == QLatin1String("group."))
        return name.mid(6);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0 || dot + 1 == name.size())
        return name;
    return isTeamIdentifier(QStringView(name).left(dot)) ? name.mid(dot + 1) : name;
}

} // namespace AppScanner
