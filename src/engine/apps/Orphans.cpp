#include "engine/apps/Orphans.h"

#include "engine/apps/Identity.h"
#include "engine/apps/Text.h"
#include "platform/PlatformTerms.h"

#include <QHash>
#include <QtConcurrent>

#include <algorithm>

namespace AppScanner {

namespace {

constexpr qint64 recentNanoseconds = 259'200LL * 1'000'000'000; // 3 days

struct Group {
    QString id; // the stem of the first entry with this key, as on disk
    QStringList paths;
};

// Whether `visit` holds for one of the beginnings of `key` that a "." follows (the identifiers
// it extends), with (`withDot`) or without that dot. The text handed over lives as long as `key`.
template <typename Visit> bool anyDotPrefix(const QString& key, bool withDot, Visit visit)
{
    for (qsizetype dot = key.indexOf(QLatin1Char('.')); dot >= 0; dot = key.indexOf(QLatin1Char('.'), dot + 1)) {
        if (visit(QString::fromRawData(key.constData(), withDot ? dot + 1 : dot)))
            return true;
    }
    return false;
}

bool isLabelCharacter(QStringView character)
{
    return character == u"-" || character == u"_" || Text::isLetterOrNumber(character);
}

bool isAsciiLabelCharacter(char16_t unit)
{
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9')
        || unit == u'-' || unit == u'_';
}

bool isLabel(QStringView label)
{
    if (label.isEmpty())
        return false;
    if (std::all_of(label.begin(), label.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return std::all_of(label.begin(), label.end(), [](QChar c) { return isAsciiLabelCharacter(c.unicode()); });
    bool valid = true;
    Text::forEachCharacter(label, [&valid](QStringView character) {
        valid = isLabelCharacter(character);
        return valid;
    });
    return valid;
}

const QSet<QString>& neverOrphanSet()
{
    static const QSet<QString> set(neverOrphans().begin(), neverOrphans().end());
    return set;
}

bool changedRecently(const QStringList& paths, const SurveyContext& context)
{
    std::optional<qint64> newest;
    for (const QString& path : paths) {
        const auto modified = context.modifiedNanoseconds(path);
        if (modified && (!newest || *modified > *newest))
            newest = modified;
    }
    return newest && context.now().toMSecsSinceEpoch() * 1'000'000 - *newest < recentNanoseconds;
}

} // namespace

const QSet<QString>& orphanFolders()
{
    static const QSet<QString> folders {QStringLiteral("Application Support"), QStringLiteral("Caches"),
                                        QStringLiteral("Preferences"), QStringLiteral("Saved Application State"),
                                        QStringLiteral("HTTPStorages")};
    return folders;
}

const QSet<QString>& topLevelLabels()
{
    static const QSet<QString> labels = [] {
        QSet<QString> set;
        for (const char* label :
             {"com", "org", "net", "io", "dev", "app", "co", "me", "ai", "us",  "uk",   "de",  "fr", "jp",   "ch",
              "se",  "nl",  "it",  "es", "at",  "au",  "ca", "cc", "tv", "edu", "info", "xyz", "sh", "so",   "is",
              "im",  "pl",  "ru",  "cn", "in",  "br",  "eu", "be", "dk", "fi",  "no",   "nz",  "cz", "tech", "studio"})
            set.insert(QString::fromLatin1(label));
        return set;
    }();
    return labels;
}

const QSet<QString>& toolParts()
{
    static const QSet<QString> parts {QStringLiteral("cli"), QStringLiteral("sdk"), QStringLiteral("framework"),
                                      QStringLiteral("imagecache"), QStringLiteral("crashreporter")};
    return parts;
}

const QStringList& neverOrphans()
{
    static const QStringList prefixes = [] {
        QStringList list;
        for (const char* prefix : {"com.apple.",     "group.",
                                   "systemgroup.",   "org.swift.",
                                   "org.llvm.",      "org.python.",
                                   "org.cups.",      "org.carthage.",
                                   "org.cocoapods.", "org.gradle.",
                                   "org.jetbrains.", "org.kotlinlang.",
                                   "org.nodejs.",    "org.rust-lang.",
                                   "org.golang.",    "org.openjdk.",
                                   "net.java.",      "com.oracle.",
                                   "com.android.",   "com.vercel.",
                                   "dev.biomejs.",   "dev.flutter.",
                                   "com.firebase.",  "com.crashlytics.",
                                   "io.fabric.",     "com.plausiblelabs.",
                                   "com.segment.",   "com.quorbin.",
                                   "com.github.",    "com.electron.",
                                   "com.docker.",    "io.sentry.",
                                   "com.facebook.",  "com.microsoft.appcenter."})
            list.append(QString::fromLatin1(prefix));
        return list;
    }();
    return prefixes;
}

bool isReverseDNS(const QString& text)
{
    const qsizetype firstDot = text.indexOf(QLatin1Char('.'));
    if (firstDot < 0 || text.indexOf(QLatin1Char('.'), firstDot + 1) < 0
        || !topLevelLabels().contains(QString::fromRawData(text.constData(), firstDot)))
        return false;
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = text.indexOf(QLatin1Char('.'), start);
        if (end < 0)
            end = text.size();
        if (!isLabel(QStringView(text).mid(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

bool mayBeOrphan(const Item& item)
{
    return orphanFolders().contains(item.folder) && isReverseDNS(item.key);
}

QString vendor(const QString& identifier)
{
    const QList<QStringView> labels = QStringView(identifier).split(u'.', Qt::SkipEmptyParts);
    if (labels.size() < 2)
        return labels.isEmpty() ? QString() : labels.first().toString();
    return labels.at(0).toString() + QLatin1Char('.') + labels.at(1).toString();
}

std::optional<QString> orphanExclusion(const QString& key, const QString& id, const QStringList& paths,
                                       const QSet<QString>& knownIDs, const QSet<QString>& knownVendors,
                                       const SurveyContext& context)
{
    // Every prefix of the table ends in a dot, so it can only be one of the key's beginnings
    // that end in a dot.
    if (anyDotPrefix(key, true, [](const QString& prefix) { return neverOrphanSet().contains(prefix); }))
        return QStringLiteral("system or developer tool");
    const QList<QStringView> labels = QStringView(key).split(u'.', Qt::SkipEmptyParts);
    if (std::any_of(labels.begin(), labels.end(), [](QStringView label) {
            return toolParts().contains(QString::fromRawData(label.data(), label.size()));
        }))
        return QStringLiteral("looks like a tool or a library cache");
    if (knownVendors.contains(vendor(key)))
        return QStringLiteral("same vendor as an installed app");
    if (knownIDs.contains(key)
        || anyDotPrefix(key, false, [&knownIDs](const QString& prefix) { return knownIDs.contains(prefix); }))
        return QStringLiteral("helper of an installed app");
    // The id with its empty labels left out, asked whole and then without its last labels.
    const QString joined = nonEmptyPieces(id, QLatin1Char('.')).join(QLatin1Char('.'));
    qsizetype labelCount = joined.isEmpty() ? 0 : joined.count(QLatin1Char('.')) + 1;
    for (qsizetype end = joined.size(); labelCount >= 3;
         --labelCount, end = joined.lastIndexOf(QLatin1Char('.'), end - 1)) {
        if (context.isInstalledAnywhere(joined.left(end)))
            return PlatformTerms::appFoundByRegistry();
    }
    if (changedRecently(paths, context))
        return QStringLiteral("changed in the last 3 days");
    return std::nullopt;
}

Orphans findOrphans(const QList<Item>& items, const QList<InstalledApp>& installed, const SurveyContext& context)
{
    QHash<QString, Group> groups;
    // The entries of one folder share its name's text: whether it is searched is asked once per folder.
    const QString* folder = nullptr;
    bool searched = false;
    for (const Item& item : items) {
        if (folder == nullptr || item.folder.constData() != folder->constData()) {
            folder = &item.folder;
            searched = orphanFolders().contains(item.folder);
        }
        if (!searched || !isReverseDNS(item.key))
            continue;
        Group& group = groups[item.key];
        if (group.paths.isEmpty())
            group.id = item.stem;
        group.paths.append(item.path);
    }
    if (groups.isEmpty())
        return {};

    // Each key goes to its shortest ancestor that has entries of its own: an ancestor is shorter,
    // so folding the longest keys first always finds the ancestors still in the table, and the
    // shortest of them has none of its own.
    QList<std::pair<QString, QString>> folds; // key, ancestor
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        const QString& key = group.key();
        anyDotPrefix(key, false, [&](const QString& prefix) {
            if (!groups.contains(prefix))
                return false;
            folds.append({key, QString(prefix.constData(), prefix.size())});
            return true;
        });
    }
    for (const auto& [key, ancestor] : folds) {
        const QStringList paths = groups.take(key).paths;
        groups[ancestor].paths += paths;
    }

    QSet<QString> knownIDs;
    for (const InstalledApp& app : installed)
        knownIDs.insert(app.bundleID.toLower());
    for (const QString& running : context.runningIDs())
        knownIDs.insert(running.toLower());
    knownIDs.remove(QString());
    QSet<QString> knownVendors;
    for (const QString& known : std::as_const(knownIDs))
        knownVendors.insert(vendor(known));

    // The groups are put in order where they are; only their places are sorted.
    struct Place {
        const QString* key;
        Group* group;
    };
    QList<Place> ordered;
    ordered.reserve(groups.size());
    for (auto group = groups.begin(); group != groups.end(); ++group)
        ordered.append({&group.key(), &group.value()});
    std::sort(ordered.begin(), ordered.end(),
              [](const Place& a, const Place& b) { return Text::codePointLess(*a.key, *b.key); });
    // The groups are judged several at once: most of the time goes into reading their dates.
    const QList<std::optional<QString>> reasons = QtConcurrent::blockingMapped(ordered, [&](const Place& place) {
        return orphanExclusion(*place.key, place.group->id, place.group->paths, knownIDs, knownVendors, context);
    });
    Orphans orphans;
    const auto held
        = std::count_if(reasons.begin(), reasons.end(), [](const auto& reason) { return reason.has_value(); });
    orphans.skipped.reserve(held);
    orphans.found.reserve(reasons.size() - held);
    for (qsizetype at = 0; at < ordered.size(); ++at) {
        Group& group = *ordered.at(at).group;
        if (const auto& reason = reasons.at(at)) {
            orphans.skipped.append(group.id + QStringLiteral(": ") + *reason);
        } else {
            std::sort(group.paths.begin(), group.paths.end(), Text::codePointLess);
            orphans.found.append({group.id, group.id, std::move(group.paths), std::nullopt});
        }
    }
    return orphans;
}

} // namespace AppScanner
