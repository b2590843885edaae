/*
 * Sorts unclaimed ~/Library entries into leftovers to offer and ones held back with a reason. A
 * key is judged in two stages: keyExclusion() needs only the key, the fixed tables and the known
 * applications, while laterExclusion() asks the SurveyContext about the registry and file dates
 * and runs only for what the first stage let through. findOrphans() puts entries into one slot per
 * key, folds longer keys into shorter ones, then judges the remaining groups on several threads.
 * Tables are matched against lower-cased keys; the id that is reported keeps its spelling on disk.
 */
#include "engine/apps/Orphans.h"

#include "engine/apps/Identity.h"
#include "engine/apps/OrphanKeys.h"
#include "engine/apps/Text.h"
#include "engine/common/Background.h"
#include "platform/PlatformTerms.h"

#include <QHash>

#include <algorithm>

namespace AppScanner {

namespace {

// The LL makes the product 64 bits wide: 259,200,000,000,000 does not fit in an int.
constexpr qint64 recentNanoseconds = 259'200LL * 1'000'000'000; // 3 days

bool isLabelCharacter(QStringView character)
{
    return character == u"-" || character == u"_" || Text::isLetterOrNumber(character);
}

bool isAsciiLabelCharacter(char16_t unit)
{
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9')
        || unit == u'-' || unit == u'_';
}

// An empty label fails, which is how "com..foo" is turned down. Pure ASCII labels are settled unit
// by unit; the slower walk by whole characters is left for the others, where one character may
// take two units.
bool isLabel(QStringView label)
{
    if (label.isEmpty())
        return false;
    if (std::all_of(label.begin(), label.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return std::all_of(label.begin(), label.end(), [](QChar c) { return isAsciiLabelCharacter(c.unicode()); });
    bool valid = true;
    Text::forEachCharacter(label, [&valid](QStringView character) {
        valid = isLabelCharacter(character);
        // The walk has to end at the first bad character, or a later good one would set valid back
        // to true.
        return valid;
    });
    return valid;
}

const QSet<QString>& neverOrphanSet()
{
    // Holds the same prefixes as the list, hashed, so that keyExclusion() looks up each beginning
    // of a key instead of comparing it with the whole table.
    static const QSet<QString> set(neverOrphans().begin(), neverOrphans().end());
    return set;
}

// One fresh entry is enough to hold back the whole group, so only the newest date counts. Paths
// without a date are passed over, and a group with no dates at all is not recent.
bool changedRecently(const QStringList& paths, const SurveyContext& context)
{
    std::optional<qint64> newest;
    for (const QString& path : paths) {
        const auto modified = context.modifiedNanoseconds(path);
        if (modified && (!newest || *modified > *newest))
            newest = modified;
    }
    // The clock's milliseconds are brought to nanoseconds first. A date in the future gives a
    // negative age, which is below the limit and so counts as recent; an age of exactly 3 days
    // does not.
    return newest && context.now().toMSecsSinceEpoch() * 1'000'000 - *newest < recentNanoseconds;
}

} // namespace

// These must be spelled as in libraryFolders(), because Item::folder is compared with them as
// text. "Preferences/ByHost" is a folder of its own there, so its entries are not covered by
// "Preferences".
const QSet<QString>& orphanFolders()
{
    static const QSet<QString> folders {QStringLiteral("Application Support"), QStringLiteral("Caches"),
                                        QStringLiteral("Preferences"), QStringLiteral("Saved Application State"),
                                        QStringLiteral("HTTPStorages")};
    return folders;
}

// Lower case only: isReverseDNS() looks the first label up as it stands, and mayBeOrphan() passes
// it the lower-cased key.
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

// Compared with whole labels, in lower case: "com.foo.cli" is held back by "cli", but
// "com.foo.client" is not.
const QSet<QString>& toolParts()
{
    static const QSet<QString> parts {QStringLiteral("cli"), QStringLiteral("sdk"), QStringLiteral("framework"),
                                      QStringLiteral("imagecache"), QStringLiteral("crashreporter")};
    return parts;
}

// A new prefix must be in lower case and end in a dot, or keyExclusion() will not find it. It may
// have any number of labels: "group." has one, "com.microsoft.appcenter." three.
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
    // Two dots are needed for three labels. The first label is looked up through a string that
    // borrows the text's memory, so nothing is copied for the many names that fail here.
    if (firstDot < 0 || text.indexOf(QLatin1Char('.'), firstDot + 1) < 0
        || !topLevelLabels().contains(QString::fromRawData(text.constData(), firstDot)))
        return false;
    // The bound includes text.size() so that a final dot is seen as an empty last label:
    // "com.foo." has length 8, the last round starts at 8, and the name is refused.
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
    // Skipping empty parts makes "com..foo.bar" give "com.foo", the same vendor as "com.foo.bar".
    const QList<QStringView> labels = QStringView(identifier).split(u'.', Qt::SkipEmptyParts);
    if (labels.size() < 2)
        return labels.isEmpty() ? QString() : labels.first().toString();
    return labels.at(0).toString() + QLatin1Char('.') + labels.at(1).toString();
}

namespace {

bool hasEmptyLabel(const QString& text)
{
    return text.startsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('.')) || text.contains(QLatin1String(".."));
}

// vendor(), read in place when the first two labels stand together as they do in a key named
// like an identifier.
QString vendorOf(const QString& key)
{
    const qsizetype first = key.indexOf(QLatin1Char('.'));
    // With no dot, or an empty label next to the first dot, the vendor is not one unbroken stretch
    // of the key, so vendor() has to build it.
    if (first <= 0 || first + 1 == key.size() || key.at(first + 1) == QLatin1Char('.'))
        return vendor(key);
    const qsizetype second = key.indexOf(QLatin1Char('.'), first + 1);
    // The result points into the key's own memory and must not outlive it; keyExclusion() uses it
    // for one lookup and drops it.
    return QString::fromRawData(key.constData(), second < 0 ? key.size() : second);
}

// The reasons that come after the key's: the registry, then the dates.
std::optional<QString> laterExclusion(const QString& id, const QStringList& paths, const SurveyContext& context)
{
    // The id with its empty labels left out, asked whole and then without its last labels.
    const QString joined = hasEmptyLabel(id) ? nonEmptyPieces(id, QLatin1Char('.')).join(QLatin1Char('.')) : id;
    qsizetype labelCount = joined.isEmpty() ? 0 : joined.count(QLatin1Char('.')) + 1;
    // Each round cuts the last label off. "com.foo.bar.helper" is asked with 4 labels, then as
    // "com.foo.bar" with 3, and the loop ends before "com.foo", which would match on the vendor
    // alone.
    for (qsizetype end = joined.size(); labelCount >= 3;
         --labelCount, end = joined.lastIndexOf(QLatin1Char('.'), end - 1)) {
        if (context.isInstalledAnywhere(QString::fromRawData(joined.constData(), end)))
            return Platform::PlatformTerms::appFoundByRegistry();
    }
    if (changedRecently(paths, context))
        return QStringLiteral("changed in the last 3 days");
    return std::nullopt;
}

// Empty paths mean that the key has no unclaimed entry, or that its entries went to an ancestor.
struct Group {
    QString id; // the stem of the first entry with this key, as on disk
    QStringList paths;
};

// What the search says of one group: the line that holds it back, or nothing when it is offered.
using Verdict = std::optional<QString>;

} // namespace

KnownApps knownApps(const QList<InstalledApp>& installed, const SurveyContext& context)
{
    KnownApps known;
    for (const InstalledApp& app : installed)
        known.ids.insert(app.bundleID.toLower());
    for (const QString& running : context.runningIDs())
        known.ids.insert(running.toLower());
    // Applications without an identifier have put an empty string in the set. It goes before the
    // vendors are derived, since vendor() of it would add an empty vendor as well.
    known.ids.remove(QString());
    for (const QString& id : std::as_const(known.ids))
        known.vendors.insert(vendor(id));
    return known;
}

// The first matching test names the reason: with "com.foo.bar" installed, "com.foo.cli" is
// reported as a tool and not as the same vendor.
std::optional<QString> keyExclusion(const QString& key, const KnownApps& known)
{
    // Every prefix of the table ends in a dot, so it can only be one of the key's beginnings
    // that end in a dot.
    if (Text::anyDotPrefix(key, true, [](const QString& prefix) { return neverOrphanSet().contains(prefix); }))
        return QStringLiteral("system or developer tool");
    for (qsizetype start = 0; start < key.size();) {
        const qsizetype dot = key.indexOf(QLatin1Char('.'), start);
        const qsizetype end = dot < 0 ? key.size() : dot;
        if (toolParts().contains(QString::fromRawData(key.constData() + start, end - start)))
            return QStringLiteral("looks like a tool or a library cache");
        start = end + 1;
    }
    if (known.vendors.contains(vendorOf(key)))
        return QStringLiteral("same vendor as an installed app");
    // A key that extends a known identifier of two or more labels shares its vendor and was
    // answered above, so this test matters for shorter identifiers.
    if (known.ids.contains(key)
        || Text::anyDotPrefix(key, false, [&known](const QString& prefix) { return known.ids.contains(prefix); }))
        return QStringLiteral("helper of an installed app");
    return std::nullopt;
}

// The key is for the tables, the id for the registry and the paths for the dates; the last two are
// used only when the key gives no reason.
std::optional<QString> orphanExclusion(const QString& key, const QString& id, const QStringList& paths,
                                       const KnownApps& known, const SurveyContext& context)
{
    if (auto reason = keyExclusion(key, known))
        return reason;
    return laterExclusion(id, paths, context);
}

KeyReasons keyReasons(const QList<Item>& items, const KnownApps& known)
{
    KeyReasons reasons;
    for (const Item& item : items) {
        // The same key often turns up in several folders. Its reason depends on nothing but the
        // key, so the first entry settles it for the rest.
        if (mayBeOrphan(item) && !reasons.contains(item.key))
            reasons.insert(item.key, keyExclusion(item.key, known));
    }
    return reasons;
}

// A key's ancestors count because findOrphans() may fold the entry into one of them, and then only
// the ancestor's reason matters. "com.foo.bar.cli" is held back as a tool by itself, yet its date
// is needed if "com.foo.bar" has no reason against it.
QStringList pathsToDate(const QList<Item>& candidates, const KeyReasons& reasons)
{
    const auto mayBeDated = [&reasons](const QString& key) {
        const auto found = reasons.constFind(key);
        // A key missing from the hash is no candidate; a key present without a value is one that
        // nothing holds back so far.
        return found != reasons.constEnd() && !found->has_value();
    };
    QStringList paths;
    for (const Item& item : candidates) {
        if (mayBeDated(item.key) || Text::anyDotPrefix(item.key, false, mayBeDated))
            paths.append(item.path);
    }
    return paths;
}

Orphans findOrphans(const QList<Item>& items, const QList<InstalledApp>& installed, const SurveyContext& context)
{
    return findOrphans(items, OrphanKeys(keyReasons(items, knownApps(installed, context))), context);
}

Orphans findOrphans(const QList<Item>& items, const OrphanKeys& keys, const SurveyContext& context)
{
    QList<Group> groups(keys.size()); // by the key's place in order
    // The entries of one folder share its name's text: whether it is searched is asked once per folder.
    const QString* folder = nullptr;
    bool searched = false;
    for (const Item& item : items) {
        // Compares the addresses of the texts, not their letters. Equal names stored apart only
        // cost one more lookup.
        if (folder == nullptr || item.folder.constData() != folder->constData()) {
            folder = &item.folder;
            searched = orphanFolders().contains(item.folder);
        }
        const qsizetype rank = searched ? keys.rank(item.key) : -1;
        if (rank < 0)
            continue;
        Group& group = groups[rank];
        // The first entry met decides the spelling: the order of the items chooses between
        // "com.Foo.Bar" and "com.foo.bar".
        if (group.paths.isEmpty())
            group.id = item.stem;
        group.paths.append(item.path);
    }

    // Each key goes to its shortest ancestor that has entries of its own. An ancestor comes
    // earlier in order, and one that gave its entries away has a shorter one with entries, which
    // is looked at first.
    QList<qsizetype> roots;
    for (qsizetype rank = 0; rank < groups.size(); ++rank) {
        if (groups.at(rank).paths.isEmpty())
            continue;
        const QList<qsizetype>& ancestors = keys.ancestors(rank);
        const auto ancestor = std::find_if(ancestors.begin(), ancestors.end(),
                                           [&groups](qsizetype at) { return !groups.at(at).paths.isEmpty(); });
        if (ancestor == ancestors.end()) {
            roots.append(rank);
        } else {
            groups[*ancestor].paths += groups.at(rank).paths;
            // Clearing takes this key out of the running as an ancestor. With "com.foo.bar",
            // "com.foo.bar.helper" and "com.foo.bar.helper.x", the third finds the second empty or
            // behind the first, and both end up under "com.foo.bar".
            groups[rank].paths.clear();
        }
    }
    if (roots.isEmpty())
        return {};

    // The groups are judged several at once: the registry, and any date not read ahead, wait
    // for the disk. Each task touches only its own group.
    Group* const byRank = groups.data();
    // The verdicts must stand in the order of roots, as the loop below pairs them by index. The
    // tasks go through a plain pointer taken beforehand, so none of them calls the list's
    // non-const access, which may detach it.
    const QList<Verdict> verdicts = Background::mapped(roots, [&](qsizetype rank) -> Verdict {
        Group& group = byRank[rank];
        // Only the root's own key is judged; the reasons of keys folded into it are not consulted.
        // A reason here also spares the registry and the dates.
        if (const auto& reason = keys.keyReason(rank))
            return group.id + QStringLiteral(": ") + *reason;
        if (const auto reason = laterExclusion(group.id, group.paths, context))
            return group.id + QStringLiteral(": ") + *reason;
        // Paths were gathered in item order, with those of longer keys added behind, while a
        // candidate promises them in code-point order.
        std::sort(group.paths.begin(), group.paths.end(), Text::codePointLess);
        return std::nullopt;
    });
    Orphans orphans;
    const auto held
        = std::count_if(verdicts.begin(), verdicts.end(), [](const Verdict& line) { return line.has_value(); });
    orphans.skipped.reserve(held);
    orphans.found.reserve(verdicts.size() - held);
    // Roots were collected by ascending rank, so both lists come out in key order whichever task
    // finished first.
    for (qsizetype at = 0; at < roots.size(); ++at) {
        Group& group = groups[roots.at(at)];
        if (verdicts.at(at))
            orphans.skipped.append(*verdicts.at(at));
        else
            orphans.found.append({group.id, group.id, std::move(group.paths), std::nullopt});
    }
    return orphans;
}

} // namespace AppScanner
