#include "engine/apps/Identity.h"

#include "engine/apps/Text.h"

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
    const QStringList labels = nonEmptyPieces(this->bundleID, QLatin1Char('.'));
    for (const QString& name : givenNames) {
        QString lowered = name.toLower();
        if (Text::characterCount(lowered) >= 2)
            names.insert(std::move(lowered));
    }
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
    const QString folded = withoutSpaces(child.toLower());
    for (const QString& name : names) {
        const QString joined = withoutSpaces(name);
        if (joined == folded)
            return true;
        if (folded.size() > joined.size() && folded.startsWith(joined)
            && isVersion(QStringView(folded).mid(joined.size())))
            return true;
        const QStringList words = nonEmptyPieces(name, QLatin1Char(' '));
        if (words.size() > 1 && words.first() == vendorKey && words.mid(1).join(QString()) == folded)
            return true;
    }
    return false;
}

} // namespace AppScanner
