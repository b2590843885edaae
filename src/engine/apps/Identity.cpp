/*
 * Derives from an application's identifier and names the lower-cased forms its ~/Library entries
 * are compared with, and decides whether a child of a vendor folder is its own. The Identity
 * constructor fills the names and maker words; NestedNames then splits each name once, so that
 * owns() only compares strings. Callers must pass owns() a child name that went through folded().
 */
#include "engine/apps/Identity.h"

#include "engine/apps/Text.h"

#include <algorithm>

namespace AppScanner {

namespace {

QString withoutSpaces(QString text)
{
    return text.remove(QLatin1Char(' '));
}

// Whether everything after the name is a version: numbers and dots.
bool isVersion(QStringView rest)
{
    bool version = true;
    // The flag is overwritten at each character, so the result relies on the walk ending at the
    // first false.
    Text::forEachCharacter(rest, [&version](QStringView character) {
        version = character == u"." || Text::isNumber(character);
        return version;
    });
    return version;
}

} // namespace

QStringList nonEmptyPieces(const QString& text, QChar separator)
{
    return text.split(separator, Qt::SkipEmptyParts);
}

Identity::Identity(const QString& bundleID, const QStringList& givenNames)
    : exactID(bundleID)
    , bundleID(bundleID.toLower())
{
    // this-> is needed: the parameter of the same name still has its letter case.
    const QStringList labels = nonEmptyPieces(this->bundleID, QLatin1Char('.'));
    for (const QString& name : givenNames) {
        QString lowered = name.toLower();
        if (Text::characterCount(lowered) >= 2)
            names.insert(std::move(lowered));
    }
    // The second label is taken as the maker: "com.acme.writer" gives "acme", while "acme.writer"
    // gives none.
    if (labels.size() >= 3)
        vendors.insert(labels.at(1));
    for (const QString& name : std::as_const(names)) {
        const QStringList words = nonEmptyPieces(name, QLatin1Char(' '));
        if (words.size() > 1)
            vendors.insert(words.first());
    }
    canOwnHelpers = labels.size() >= 3;
}

bool Identity::ownsNested(const QString& child, const QString& vendorKey) const
{
    return NestedNames(*this).owns(NestedNames::folded(child), vendorKey);
}

NestedNames::NestedNames(const Identity& identity)
{
    names_.reserve(identity.names.size());
    for (const QString& name : identity.names) {
        // "acme writer" becomes joined "acmewriter", firstWord "acme" and otherWords "writer".
        Name forms {withoutSpaces(name), {}, {}};
        const QStringList words = nonEmptyPieces(name, QLatin1Char(' '));
        if (words.size() > 1) {
            forms.firstWord = words.first();
            forms.otherWords = words.mid(1).join(QString());
        }
        names_.append(std::move(forms));
    }
}

QString NestedNames::folded(const QString& child)
{
    return withoutSpaces(child.toLower());
}

bool NestedNames::owns(const QString& foldedChild, const QString& vendorKey) const
{
    return std::any_of(names_.begin(), names_.end(), [&](const Name& name) {
        if (name.joined == foldedChild)
            return true;
        // For the name "writer", the child "writer2.1" leaves "2.1" and matches; "writerpro"
        // leaves "pro" and does not.
        if (foldedChild.size() > name.joined.size() && foldedChild.startsWith(name.joined)
            && isVersion(QStringView(foldedChild).mid(name.joined.size())))
            return true;
        return !name.firstWord.isEmpty() && name.firstWord == vendorKey && name.otherWords == foldedChild;
    });
}

} // namespace AppScanner
