#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace AppScanner {

// What one application's ~/Library entries are recognised by.
struct Identity {
    QString exactID; // the bundle identifier as given (letter case kept)
    QString bundleID; // lower-cased
    QSet<QString> names; // lower-cased, at least 2 characters each
    QSet<QString> vendors; // maker words under which it may keep a vendor folder
    bool canOwnHelpers = false; // at least 3 labels: entries named after it plus a label may be its own

    Identity(const QString& bundleID, const QStringList& names);

    // Whether the entry `child` inside the vendor folder whose key is `vendorKey` belongs to the
    // application: its name without spaces is one of the names without spaces, or one of them
    // followed by a version ("Writer 2.1" for the name "writer"), or, in the folder named after
    // a name's first word, that name's other words ("Writer" in "Acme" for "acme writer").
    bool ownsNested(const QString& child, const QString& vendorKey) const;
};

// An identity's names in the forms Identity::ownsNested compares, worked out once for the many
// entries of its vendor folders.
class NestedNames {
public:
    explicit NestedNames(const Identity& identity);

    // The form of an entry's name that is compared: lower-cased, without spaces.
    static QString folded(const QString& child);
    // Identity::ownsNested, for an entry's folded() name.
    bool owns(const QString& foldedChild, const QString& vendorKey) const;

private:
    struct Name {
        QString joined; // without spaces
        QString firstWord; // empty for a name of one word
        QString otherWords; // the words after the first, joined
    };
    QList<Name> names_;
};

// The pieces of `text` between `separator`s, empty pieces left out.
QStringList nonEmptyPieces(const QString& text, QChar separator);

} // namespace AppScanner
