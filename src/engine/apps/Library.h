#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The entries of the user's ~/Library in which applications keep their preferences, caches,
// support data, saved state, web storage, cookies and launch agents.
namespace AppScanner {

// One entry of a searched ~/Library folder.
struct Item {
    QString path; // home + "/Library/" + folder + "/" + the entry's name
    QString folder; // the searched folder, as in the tables below ("Preferences/ByHost")
    QString stem; // the name without a known ending (and, in "Group Containers", its group prefix)
    QString key; // the stem lower-cased

    bool operator==(const Item&) const = default;
};

} // namespace AppScanner

// Moved in memory as a whole when a list grows: 20,000 of them are listed in a survey.
Q_DECLARE_TYPEINFO(AppScanner::Item, Q_RELOCATABLE_TYPE);

namespace AppScanner {

// Searched always, in this order.
const QStringList& libraryFolders();
// Searched after those only with Full Disk Access; entries there are never claimed by name.
const QStringList& protectedFolders();
// The folders whose entries may be a maker's folder holding one folder per application.
const QStringList& vendorFolders();
// Taken from the end of a name to make its stem, tried in this order (ignoring letter case).
const QStringList& strippedEndings();

// The entries of the searched folders, folder by folder in table order and by name within a
// folder; hidden names and the searched folders themselves ("Preferences/ByHost" is no entry of
// "Preferences") are passed over; a folder that cannot be listed, or whose real place is not
// inside the real ~/Library (LibraryPlace), gives nothing.
QList<Item> listLibrary(bool fullDiskAccess, const QString& home);

// The same, with `picked` receiving copies of the entries `pick` holds for, in the same order.
// They are copied by the thread that listed them: copying text made on another thread costs
// that thread's cache more than the listing itself.
QList<Item> listLibrary(bool fullDiskAccess, const QString& home, const std::function<bool(const Item&)>& pick,
                        QList<Item>& picked);

// A "Group Containers" name without its group prefix: "group." or a ten-character team
// identifier and a dot ("ABCDE12345.com.foo.bar" gives "com.foo.bar").
QString withoutGroupPrefix(const QString& name);

} // namespace AppScanner
