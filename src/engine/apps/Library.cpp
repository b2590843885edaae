#include "engine/apps/Library.h"

#include "engine/apps/Removable.h"
#include "engine/apps/Text.h"
#include "engine/common/Background.h"
#include "platform/FolderEntries.h"

#include <QThread>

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

// Whether the name, lower-cased, ends with the (lower-case ASCII) ending.
bool endsWithLowered(const QString& name, const QString& ending)
{
    if (name.size() < ending.size())
        return false;
    const QStringView tail = QStringView(name).right(ending.size());
    for (qsizetype at = 0; at < tail.size(); ++at) {
        const char16_t unit = tail.at(at).unicode();
        // A few other characters lower-case into ASCII letters (the Kelvin sign into "k").
        if (unit >= 0x80)
            return tail.toString().toLower() == ending;
        const char16_t lowered = unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit;
        if (lowered != ending.at(at).unicode())
            return false;
    }
    return true;
}

QString stemOf(const QString& name)
{
    for (const QString& ending : strippedEndings()) {
        if (endsWithLowered(name, ending))
            return name.chopped(ending.size());
    }
    return name;
}

} // namespace

const QStringList& libraryFolders()
{
    static const QStringList folders {
        QStringLiteral("Application Support"), QStringLiteral("Caches"), QStringLiteral("Preferences"),
        QStringLiteral("Preferences/ByHost"),  QStringLiteral("Logs"),   QStringLiteral("Saved Application State"),
        QStringLiteral("HTTPStorages"),        QStringLiteral("WebKit"), QStringLiteral("Cookies"),
        QStringLiteral("LaunchAgents"),
    };
    return folders;
}

const QStringList& protectedFolders()
{
    static const QStringList folders {QStringLiteral("Containers"), groupContainers};
    return folders;
}

const QStringList& vendorFolders()
{
    static const QStringList folders {QStringLiteral("Application Support"), QStringLiteral("Caches"),
                                      QStringLiteral("Logs")};
    return folders;
}

const QStringList& strippedEndings()
{
    static const QStringList endings {QStringLiteral(".plist"), QStringLiteral(".savedstate"),
                                      QStringLiteral(".binarycookies")};
    return endings;
}

QList<Item> listLibrary(bool fullDiskAccess, const QString& home)
{
    QList<Item> none;
    return listLibrary(fullDiskAccess, home, {}, none);
}

QList<Item> listLibrary(bool fullDiskAccess, const QString& home, const std::function<bool(const Item&)>& pick,
                        QList<Item>& picked)
{
    struct Folder {
        QList<Item> items;
        QList<Item> picked;
    };
    const QString base = home + QStringLiteral("/Library/");
    // Const, so that the threads below only read it: a non-const walk of a list that shares its
    // data with the table would copy it on each thread at once.
    const QStringList folders = fullDiskAccess ? libraryFolders() + protectedFolders() : libraryFolders();
    // The folders are listed several at once, on threads of their own: the survey reads the
    // applications' bundles beside this on the shared ones. Their entries are joined in table order.
    const LibraryPlace library(home);
    QList<Folder> listed(folders.size());
    Folder* const into = listed.data();
    Background::parallelFor(folders.size(), QThread::idealThreadCount(), [&](qsizetype at) {
        const QString& folder = folders.at(at);
        Folder& found = into[at];
        // A searched folder linked out of ~/Library lists nothing: a removal would refuse all it
        // holds, and its sizes would count files from elsewhere.
        if (!library.holdsRemovable(base + folder))
            return;
        const auto entries = Platform::folderEntries(base + folder);
        if (!entries)
            return;
        const QString prefix = base + folder + QLatin1Char('/');
        // A folder searched on its own ("ByHost" in "Preferences") holds the entries of many
        // applications: it is never one application's entry.
        QStringList searchedInside;
        for (const QString& other : folders) {
            if (other.startsWith(folder + QLatin1Char('/')))
                searchedInside.append(other.mid(folder.size() + 1));
        }
        for (const Platform::FolderEntry& entry : *entries) {
            if (entry.name.startsWith(QLatin1Char('.')) || searchedInside.contains(entry.name))
                continue;
            QString stem = stemOf(entry.name);
            if (folder == groupContainers)
                stem = withoutGroupPrefix(stem);
            QString key = stem.toLower();
            found.items.append({prefix + entry.name, folder, std::move(stem), std::move(key)});
            if (pick && pick(found.items.constLast()))
                found.picked.append(found.items.constLast());
        }
    });
    qsizetype count = 0;
    for (const Folder& folder : listed)
        count += folder.items.size();
    QList<Item> items;
    items.reserve(count);
    for (Folder& folder : listed) {
        items.append(std::move(folder.items));
        picked.append(std::move(folder.picked));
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
