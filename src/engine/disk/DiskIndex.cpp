/*
 * Converts a disk measurement to the cache file's JSON and back, and ranks the extensions of a
 * group. Reading has two stages: the `fromJson` functions check the type and sign of single
 * values, and a failure at any depth rejects the whole; then `isSound` checks what needs the
 * filled index, such as paths against the roots and sums against 64 bits. An index built in memory
 * goes through neither.
 */
#include "engine/disk/DiskIndex.h"

#include "engine/common/Numbers.h"

#include <QDir>
#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace {

std::optional<double> finiteNumber(const QJsonValue& value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

// Every element read by `read`; nothing when the value is not an array or any element fails.
template <typename T, typename Read> std::optional<QList<T>> listOf(const QJsonValue& value, Read read)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray array = value.toArray();
    QList<T> result;
    result.reserve(array.size());
    for (const QJsonValue& element : array) {
        std::optional<T> item = read(element);
        // One bad element rejects the list, since a shortened list would look complete.
        if (!item)
            return std::nullopt;
        result.append(std::move(*item));
    }
    return result;
}

std::optional<QString> string(const QJsonValue& value)
{
    // `toString()` alone would turn a value of another type into an empty string, which could not
    // be told from a stored one.
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

template <typename T> QJsonArray arrayOf(const T& items)
{
    QJsonArray array;
    for (const auto& item : items)
        array.append(item.toJson());
    return array;
}

// A path the walker could have written: absolute, with no empty, "." or ".." component and
// no trailing slash. Anything else would be resolved against some other folder when acted on.
bool isCleanPath(const QString& path)
{
    // A NUL character would end the path early in system calls that take C strings, so they would
    // act on a shorter path than the one checked.
    return path.startsWith(QLatin1Char('/')) && QDir::cleanPath(path) == path && !path.contains(QChar(0));
}

bool isBelow(const QString& path, const QString& folder)
{
    // Compares whole components: "/a/bc" is not below "/a/b", because index 4 holds "c" and not a
    // slash. The root already ends in its slash, so any longer absolute path is below it. A folder
    // is not below itself.
    return path.size() > folder.size() && path.startsWith(folder)
        && (folder == QLatin1String("/") || path.at(folder.size()) == QLatin1Char('/'));
}

// `rootItself` tells whether a path equal to a root counts: it does for denied and skipped
// folders, but a large file must lie below one.
bool liesInAny(const QString& path, const QList<FolderNode>& roots, bool rootItself)
{
    return std::any_of(roots.begin(), roots.end(), [&](const FolderNode& root) {
        return isBelow(path, root.path) || (rootItself && path == root.path);
    });
}

// Whether adding up every value of `items` stays within 64 bits; the values are never negative.
template <typename Items, typename Value> bool sumFits(const Items& items, Value value)
{
    qint64 total = 0;
    for (const auto& item : items) {
        // The builtin reports an overflow instead of performing it, which would be undefined for
        // signed numbers. As no value is negative, the running total only grows, so the order of
        // the items does not matter.
        if (__builtin_add_overflow(total, value(item), &total))
            return false;
    }
    return true;
}

// Takes the fixed arrays and the extension map alike, because iterating a QMap gives its values.
template <typename Stats> bool statsSumFit(const Stats& stats)
{
    return sumFits(stats, [](const DiskIndex::Stat& s) { return s.bytes; })
        && sumFits(stats, [](const DiskIndex::Stat& s) { return s.files; });
}

// Every node clean and inside `parent` (or only clean, for roots), and every list of siblings
// summing within range, all the way down.
bool soundNodes(const QList<FolderNode>& nodes, const QString* parent)
{
    // The sums cover one list of siblings at a time; a node's own size is not compared with the
    // total of its children.
    if (!sumFits(nodes, [](const FolderNode& n) { return n.bytes; })
        || !sumFits(nodes, [](const FolderNode& n) { return n.files; }))
        return false;
    // The recursion passes the node's own path as parent, so a child of "/a/b" must lie below
    // "/a/b" and not just somewhere in the same root.
    return std::all_of(nodes.begin(), nodes.end(), [&](const FolderNode& node) {
        return isCleanPath(node.path) && (!parent || isBelow(node.path, *parent))
            && (!node.children || soundNodes(*node.children, &node.path));
    });
}

template <std::size_t N> bool readStats(const QJsonValue& value, std::array<DiskIndex::Stat, N>& into)
{
    const auto stats = listOf<DiskIndex::Stat>(value, DiskIndex::Stat::fromJson);
    // The position of an entry is its enum value, so a list of any other length cannot be matched
    // to the kinds or groups and is refused before `into` is touched.
    if (!stats || stats->size() != static_cast<qsizetype>(N))
        return false;
    std::copy(stats->begin(), stats->end(), into.begin());
    return true;
}

// What the types alone do not tell: every path as the walker writes it and inside a measured
// root, and no total that overflows when the screens add it up.
bool isSound(const DiskIndex& index)
{
    // Runs on a filled index, after `fromJson` has ruled out negative numbers, which `sumFits`
    // relies on.
    if (!statsSumFit(index.kinds) || !statsSumFit(index.groups) || !statsSumFit(index.extensions))
        return false;
    if (!soundNodes(index.roots, nullptr))
        return false;
    const bool largeFilesSound = sumFits(index.largeFiles, [](const LargeFile& f) { return f.bytes; })
        && std::all_of(index.largeFiles.begin(), index.largeFiles.end(), [&](const LargeFile& file) {
                                     return isCleanPath(file.path) && liesInAny(file.path, index.roots, false);
                                 });
    const auto foldersSound = [&](const QStringList& paths) {
        return std::all_of(paths.begin(), paths.end(), [&](const QString& path) {
            return isCleanPath(path) && liesInAny(path, index.roots, true);
        });
    };
    return largeFilesSound && foldersSound(index.denied) && foldersSound(index.skipped);
}

} // namespace

QJsonObject FolderNode::toJson() const
{
    QJsonObject object {
        {QStringLiteral("path"), path},
        {QStringLiteral("name"), name},
        {QStringLiteral("bytes"), bytes},
        {QStringLiteral("files"), files},
        {QStringLiteral("isDirectory"), isDirectory},
    };
    // A loaded folder without entries writes an empty array, so reading it back keeps it apart
    // from one that was not loaded.
    if (children)
        object.insert(QStringLiteral("children"), arrayOf(*children));
    return object;
}

std::optional<FolderNode> FolderNode::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue path = object.value(QStringLiteral("path"));
    const QJsonValue name = object.value(QStringLiteral("name"));
    const auto bytes = Numbers::jsonInteger(object.value(QStringLiteral("bytes")));
    const auto files = Numbers::jsonInteger(object.value(QStringLiteral("files")));
    const QJsonValue isDirectory = object.value(QStringLiteral("isDirectory"));
    if (!path.isString() || !name.isString() || !bytes || !files || !isDirectory.isBool() || *bytes < 0 || *files < 0)
        return std::nullopt;
    FolderNode node {path.toString(), name.toString(), *bytes, *files, isDirectory.toBool(), std::nullopt};
    const QJsonValue children = object.value(QStringLiteral("children"));
    if (!children.isUndefined() && !children.isNull()) {
        // Reads the subtree by recursion; a bad node at any depth makes this list absent and so
        // rejects every node above it.
        node.children = listOf<FolderNode>(children, FolderNode::fromJson);
        if (!node.children)
            return std::nullopt;
    }
    return node;
}

QJsonObject DiskIndex::Stat::toJson() const
{
    return QJsonObject {{QStringLiteral("bytes"), bytes}, {QStringLiteral("files"), files}};
}

std::optional<DiskIndex::Stat> DiskIndex::Stat::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto bytes = Numbers::jsonInteger(object.value(QStringLiteral("bytes")));
    const auto files = Numbers::jsonInteger(object.value(QStringLiteral("files")));
    // Negative values are refused here so that later sums only have to watch the upper limit.
    if (!bytes || !files || *bytes < 0 || *files < 0)
        return std::nullopt;
    return Stat {*bytes, *files};
}

DiskIndex::DiskIndex()
    : date(QDateTime::currentDateTimeUtc())
{
}

std::vector<DiskIndex::ExtensionStat> DiskIndex::topExtensions(FileGroup group, int limit) const
{
    std::vector<ExtensionStat> result;
    for (auto it = extensions.cbegin(); it != extensions.cend(); ++it) {
        // Files without an extension are counted under the empty key, which has no name to list.
        if (!it.key().isEmpty() && FileGroups::group(it.key()) == group)
            result.push_back({it.key(), it.value()});
    }
    // Extensions with equal bytes come in no fixed order, since the sort is not stable.
    std::sort(result.begin(), result.end(),
              [](const ExtensionStat& a, const ExtensionStat& b) { return a.stat.bytes > b.stat.bytes; });
    // A negative limit becomes 0 before the cast, which would otherwise make it huge. With five
    // matches, a limit of 3 keeps three, 10 keeps five and -1 none.
    result.resize(std::min<std::size_t>(result.size(), static_cast<std::size_t>(std::max(limit, 0))));
    return result;
}

QJsonObject DiskIndex::toJson() const
{
    QJsonObject extensionObject;
    // Extensions become an object keyed by name, unlike kinds and groups, whose place in the array
    // identifies them.
    for (auto it = extensions.cbegin(); it != extensions.cend(); ++it)
        extensionObject.insert(it.key(), it.value().toJson());
    return QJsonObject {
        {QStringLiteral("date"), referenceSeconds(date)},
        {QStringLiteral("duration"), duration},
        {QStringLiteral("kinds"), arrayOf(kinds)},
        {QStringLiteral("groups"), arrayOf(groups)},
        {QStringLiteral("extensions"), extensionObject},
        {QStringLiteral("largeFiles"), arrayOf(largeFiles)},
        {QStringLiteral("roots"), arrayOf(roots)},
        {QStringLiteral("denied"), QJsonArray::fromStringList(denied)},
        {QStringLiteral("skipped"), QJsonArray::fromStringList(skipped)},
    };
}

std::optional<DiskIndex> DiskIndex::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    // Filled step by step; each failure returns nothing, so a half-read index never reaches the
    // caller.
    DiskIndex index;
    const auto date = jsonReferenceDate(object.value(QStringLiteral("date")));
    const auto duration = finiteNumber(object.value(QStringLiteral("duration")));
    if (!date || !duration)
        return std::nullopt;
    index.date = *date;
    index.duration = *duration;
    if (!readStats(object.value(QStringLiteral("kinds")), index.kinds)
        || !readStats(object.value(QStringLiteral("groups")), index.groups))
        return std::nullopt;

    const QJsonValue extensions = object.value(QStringLiteral("extensions"));
    if (!extensions.isObject())
        return std::nullopt;
    const QJsonObject extensionObject = extensions.toObject();
    for (auto it = extensionObject.begin(); it != extensionObject.end(); ++it) {
        const auto stat = Stat::fromJson(it.value());
        if (!stat)
            return std::nullopt;
        index.extensions.insert(it.key(), *stat);
    }

    auto largeFiles = listOf<LargeFile>(object.value(QStringLiteral("largeFiles")), LargeFile::fromJson);
    auto roots = listOf<FolderNode>(object.value(QStringLiteral("roots")), FolderNode::fromJson);
    auto denied = listOf<QString>(object.value(QStringLiteral("denied")), string);
    auto skipped = listOf<QString>(object.value(QStringLiteral("skipped")), string);
    // A missing key reads as an undefined value, which is no array, so it is refused like one of
    // the wrong type.
    if (!largeFiles || !roots || !denied || !skipped)
        return std::nullopt;
    index.largeFiles = std::move(*largeFiles);
    index.roots = std::move(*roots);
    index.denied = std::move(*denied);
    index.skipped = std::move(*skipped);
    // Has to come after the roots are in place, because the other paths are checked against
    // `index.roots`.
    if (!isSound(index))
        return std::nullopt;
    return index;
}
