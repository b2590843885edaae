#include "engine/apps/Orphans.h"

#include "engine/apps/Identity.h"
#include "engine/apps/Text.h"
#include "platform/FileFacts.h"
#include "platform/PlatformTerms.h"

#include <QHash>

#include <algorithm>

namespace AppScanner {

namespace {

constexpr qint64 recentNanoseconds = 259'200LL * 1'000'000'000; // 3 days

struct Group {
    QString id; // the stem of the first entry with this key, as on disk
    QStringList paths;
};

// The key and each of its beginnings that a "." follows: the identifiers it may extend.
template <typename Visit>
bool anyDotPrefix(const QString& key, Visit visit)
{
    for (qsizetype dot = key.indexOf(QLatin1Char('.')); dot >= 0; dot = key.indexOf(QLatin1Char('.'), dot + 1)) {
        if (visit(key.left(dot)))
            return true;
    }
    return false;
}

bool isLabelCharacter(QStringView character)
{
    return character == u"-" || character == u"_" || Text::isLetterOrNumber(character);
}

bool changedRecently(const QStringList& paths, const QDateTime& now)
{
    std::optional<qint64> newest;
    for (const QString& path : paths) {
        const auto modified = Platform::modifiedNanoseconds(path);
        if (modified && (!newest || *modified > *newest))
            newest = modified;
    }
    return newest && now.toMSecsSinceEpoch() * 1'000'000 - *newest < recentNanoseconds;
}

} // namespace

const QSet<QString>& orphanFolders()
{
    static const QSet<QString> folders{QStringLiteral("Application Support"), QStringLiteral("Caches"),
                                       QStringLiteral("Preferences"), QStringLiteral("Saved Application State"),
                                       QStringLiteral("HTTPStorages")};
    return folders;
}

const QSet<QString>& topLevelLabels()
{
    static const QSet<QString> labels = [] {
        QSet<QString> set;
        for (const char* label : {"com", "org", "net", "io",   "dev",  "app", "co", "me",  "ai", "us", "uk", "de",
                                  "fr",  "jp",  "ch",  "se",   "nl",   "it",  "es", "at",  "au", "ca", "cc", "tv",
                                  "edu", "info", "xyz", "sh",  "so",   "is",  "im", "pl",  "ru", "cn", "in", "br",
                                  "eu",  "be",  "dk",  "fi",   "no",   "nz",  "cz", "tech", "studio"})
            set.insert(QString::fromLatin1(label));
        return set;
    }();
    return labels;
}

const QSet<QString>& toolParts()
{
    static const QSet<QString> parts{QStringLiteral("cli"), QStringLiteral("sdk"), QStringLiteral("framework"),
                                     QStringLiteral("imagecache"), QStringLiteral("crashreporter")};
    return parts;
}

const QStringList& neverOrphans()
{
    static const QStringList prefixes = [] {
        QStringList list;
        for (const char* prefix :
             {"com.apple.",       "group.",         "systemgroup.",     "org.swift.",       "org.llvm.",
              "org.python.",      "org.cups.",      "org.carthage.",    "org.cocoapods.",   "org.gradle.",
              "org.jetbrains.",   "org.kotlinlang.", "org.nodejs.",     "org.rust-lang.",   "org.golang.",
              "org.openjdk.",     "net.java.",      "com.oracle.",      "com.android.",     "com.vercel.",
              "dev.biomejs.",     "dev.flutter.",   "com.firebase.",    "com.crashlytics.", "io.fabric.",
              "com.plausiblelabs.", "com.segment.", "com.quorbin.",     "com.github.",      "com.electron.",
              "com.docker.",      "io.sentry.",     "com.facebook.",    "com.microsoft.appcenter."})
            list.append(QString::fromLatin1(prefix));
        return list;
    }();
    return prefixes;
}

bool isReverseDNS(const QString& text)
{
    const QStringList labels = text.split(QLatin1Char('.'));
    if (labels.size() < 3 || !topLevelLabels().contains(labels.first()))
        return false;
    return std::all_of(labels.begin(), labels.end(), [](const QString& label) {
        bool valid = !label.isEmpty();
        Text::forEachCharacter(label, [&valid](QStringView character) {
            valid = isLabelCharacter(character);
            return valid;
        });
        return valid;
    });
}

QString vendor(const QString& identifier)
{
    return nonEmptyPieces(identifier, QLatin1Char('.')).mid(0, 2).join(QLatin1Char('.'));
}

std::optional<QString> orphanExclusion(const QString& key, const QString& id, const QStringList& paths,
                                       const QSet<QString>& knownIDs, const QSet<QString>& knownVendors,
                                       const SurveyContext& context)
{
    const auto keyStarts = [&key](const QString& prefix) { return key.startsWith(prefix); };
    if (std::any_of(neverOrphans().begin(), neverOrphans().end(), keyStarts))
        return QStringLiteral("system or developer tool");
    const QStringList labels = nonEmptyPieces(key, QLatin1Char('.'));
    if (std::any_of(labels.begin(), labels.end(), [](const QString& label) { return toolParts().contains(label); }))
        return QStringLiteral("looks like a tool or a library cache");
    if (knownVendors.contains(vendor(key)))
        return QStringLiteral("same vendor as an installed app");
    if (knownIDs.contains(key) || anyDotPrefix(key, [&knownIDs](const QString& prefix) { return knownIDs.contains(prefix); }))
        return QStringLiteral("helper of an installed app");
    const QStringList idLabels = nonEmptyPieces(id, QLatin1Char('.'));
    for (qsizetype count = idLabels.size(); count >= 3; --count) {
        if (context.isInstalledAnywhere(idLabels.mid(0, count).join(QLatin1Char('.'))))
            return PlatformTerms::appFoundByRegistry();
    }
    if (changedRecently(paths, context.now()))
        return QStringLiteral("changed in the last 3 days");
    return std::nullopt;
}

Orphans findOrphans(const QList<Item>& items, const QList<InstalledApp>& installed, const SurveyContext& context)
{
    QHash<QString, Group> groups;
    QStringList keys; // in the order they first appeared
    for (const Item& item : items) {
        if (!orphanFolders().contains(item.folder) || !isReverseDNS(item.key))
            continue;
        auto group = groups.find(item.key);
        if (group == groups.end()) {
            group = groups.insert(item.key, {item.stem, {}});
            keys.append(item.key);
        }
        group->paths.append(item.path);
    }

    // Longest first, so that every key still finds its ancestors in the table; each goes to the
    // shortest ancestor that has entries of its own.
    QList<std::pair<qsizetype, QString>> byLength;
    for (const QString& key : keys)
        byLength.append({Text::characterCount(key), key});
    std::stable_sort(byLength.begin(), byLength.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [length, key] : byLength) {
        QString ancestor;
        anyDotPrefix(key, [&](const QString& prefix) {
            if (groups.contains(prefix))
                ancestor = prefix;
            return !ancestor.isEmpty();
        });
        if (!ancestor.isEmpty()) {
            const QStringList paths = groups.take(key).paths;
            groups[ancestor].paths += paths;
        }
    }

    if (groups.isEmpty())
        return {};
    QSet<QString> knownIDs;
    for (const InstalledApp& app : installed)
        knownIDs.insert(app.bundleID.toLower());
    for (const QString& running : context.runningIDs())
        knownIDs.insert(running.toLower());
    knownIDs.remove(QString());
    QSet<QString> knownVendors;
    for (const QString& known : std::as_const(knownIDs))
        knownVendors.insert(vendor(known));

    QStringList remaining = groups.keys();
    std::sort(remaining.begin(), remaining.end(), Text::codePointLess);
    Orphans orphans;
    for (const QString& key : remaining) {
        Group group = groups.take(key);
        if (const auto reason = orphanExclusion(key, group.id, group.paths, knownIDs, knownVendors, context)) {
            orphans.skipped.append(group.id + QStringLiteral(": ") + *reason);
        } else {
            std::sort(group.paths.begin(), group.paths.end(), Text::codePointLess);
            orphans.found.append({group.id, group.id, group.paths, std::nullopt});
        }
    }
    return orphans;
}

} // namespace AppScanner
