#include "engine/disk/Duplicates.h"

#include "engine/common/Background.h"
#include "platform/FolderEntries.h"
#include "platform/FolderReader.h"
#include "platform/Home.h"
#include "platform/ReadOnlyFile.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr qsizetype kChunk = 1 << 20;
constexpr qsizetype kSample = 4096;

// The last bytes of a file: a cheap first test that sets most equal-sized strangers apart
// before anything is hashed.
std::optional<QByteArray> tailOf(const LargeFile& file)
{
    Platform::ReadOnlyFile open(file.path);
    QByteArray bytes;
    if (!open.isOpen() || !open.seek(std::max<qint64>(0, file.bytes - kSample)) || !open.read(bytes, kSample))
        return std::nullopt;
    return bytes;
}

// What one read of a whole file tells: a fast hash of its content and, when asked for, its MD5.
struct Fingerprint {
    size_t hash = 0;
    std::optional<QString> digest;
};

std::optional<Fingerprint> readWhole(const QString& path, bool withDigest)
{
    Platform::ReadOnlyFile file(path);
    if (!file.isOpen())
        return std::nullopt;
    QCryptographicHash md5(QCryptographicHash::Md5);
    Fingerprint print;
    QByteArray chunk;
    for (;;) {
        const auto got = file.read(chunk, kChunk);
        if (!got)
            return std::nullopt;
        if (*got == 0)
            break;
        // Equal content always hashes equal, so the fast hash only ever separates files.
        print.hash = qHashBits(chunk.constData(), static_cast<size_t>(*got), print.hash);
        if (withDigest)
            md5.addData(chunk);
    }
    if (withDigest)
        print.digest = QString::fromLatin1(md5.result().toHex());
    return print;
}

// Whether two files hold the same bytes; a read error counts as different.
bool sameContent(const QString& a, const QString& b)
{
    Platform::ReadOnlyFile first(a);
    Platform::ReadOnlyFile second(b);
    if (!first.isOpen() || !second.isOpen())
        return false;
    QByteArray left;
    QByteArray right;
    for (;;) {
        const auto gotLeft = first.read(left, kChunk);
        const auto gotRight = second.read(right, kChunk);
        if (!gotLeft || !gotRight || left != right)
            return false;
        if (*gotLeft == 0)
            return true;
    }
}

// A file by what it is, not by what it is called.
using Identity = std::pair<quint64, quint64>; // device, inode

// The candidates of one folder, each with its stamp in `stamps`. A file already in `taken`
// (reached before under another name) is left out.
QList<LargeFile> candidatesIn(const QString& folder, qint64 minBytes, QSet<Identity>& taken,
                              QHash<QString, Platform::FileStamp>& stamps)
{
    QList<LargeFile> found;
    // The searched folder itself may be a link (a Desktop kept elsewhere); nothing in it is
    // followed.
    Platform::FolderReader reader;
    if (reader.open(QFile::encodeName(folder).constData(), true) != Platform::FolderReader::Opened::yes)
        return found;
    Platform::FolderReader::Entry entry;
    while (reader.next(entry)) {
        if (entry.isFolder || entry.name.front() == '.')
            continue;
        const auto stamp = reader.stamp(entry.name);
        if (!stamp || !stamp->regular || stamp->length < minBytes)
            continue;
        // A name without an exact text form could not be moved to the Trash by its path.
        const auto name = Platform::decodeFileName(QByteArrayView(entry.name.data(), qsizetype(entry.name.size())));
        if (!name)
            continue;
        const Identity identity {stamp->device, stamp->inode};
        if (taken.contains(identity))
            continue;
        taken.insert(identity);
        const qint64 msecs = stamp->modifiedSeconds * 1000 + stamp->modifiedNanoseconds / 1'000'000;
        const QString path = folder + QLatin1Char('/') + *name;
        stamps.insert(path, *stamp);
        found.append({path, stamp->length, QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC)});
    }
    return found;
}

QMutex afterListingLock;
std::function<void()> afterListing;

void runAfterListingHook()
{
    QMutexLocker locker(&afterListingLock);
    if (afterListing)
        afterListing();
}

bool unchanged(const DuplicateGroup& group, const QString& path)
{
    const auto seen = group.seen.constFind(path);
    return seen != group.seen.constEnd() && Platform::fileStamp(path) == *seen;
}

// Lists of files that may hold the same content.
using Classes = std::vector<QList<LargeFile>>;

// Splits every class of two or more files by a key computed in parallel over all their files
// at once (so small classes still keep every core busy). `keyOf` is told which file comes first
// in its class. Files without a key (they could not be read) drop out, and so do classes left
// with a single file. Order is kept throughout.
template <typename Key, typename KeyOf> Classes refine(const Classes& classes, KeyOf keyOf)
{
    QList<std::pair<LargeFile, bool>> files;
    QList<size_t> owners;
    for (size_t owner = 0; owner < classes.size(); ++owner) {
        if (classes[owner].size() < 2)
            continue;
        for (qsizetype i = 0; i < classes[owner].size(); ++i) {
            files.append({classes[owner][i], i == 0});
            owners.append(owner);
        }
    }
    const QList<std::optional<Key>> keys = Background::mapped(
        files, [&keyOf](const std::pair<LargeFile, bool>& entry) { return keyOf(entry.first, entry.second); });
    Classes refined;
    QHash<std::pair<size_t, Key>, size_t> slot;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!keys[i])
            continue;
        const std::pair<size_t, Key> key {owners[i], *keys[i]};
        auto it = slot.constFind(key);
        if (it == slot.constEnd()) {
            it = slot.insert(key, refined.size());
            refined.emplace_back();
        }
        refined[*it].append(files[i].first);
    }
    std::erase_if(refined, [](const QList<LargeFile>& c) { return c.size() < 2; });
    return refined;
}

// Classes of byte-identical files among files that share a digest.
std::vector<QList<LargeFile>> identicalClasses(const QList<LargeFile>& files)
{
    std::vector<QList<LargeFile>> classes;
    for (const LargeFile& file : files) {
        auto match = std::find_if(classes.begin(), classes.end(),
                                  [&](const QList<LargeFile>& c) { return sameContent(c.first().path, file.path); });
        if (match == classes.end())
            classes.push_back({file});
        else
            match->append(file);
    }
    return classes;
}

} // namespace

qint64 DuplicateGroup::wastedBytes() const
{
    qint64 total = 0;
    for (qsizetype i = 1; i < files.size(); ++i)
        total += files[i].bytes;
    return total;
}

namespace Engine {

QList<DuplicateGroup> findDuplicateGroups(qint64 minBytes)
{
    const QString home = Platform::homeFolder();
    QSet<Identity> taken;
    QHash<QString, Platform::FileStamp> stamps;
    QList<LargeFile> candidates = candidatesIn(home + QStringLiteral("/Downloads"), minBytes, taken, stamps);
    candidates += candidatesIn(home + QStringLiteral("/Desktop"), minBytes, taken, stamps);
    runAfterListingHook();

    std::map<qint64, QList<LargeFile>> bySize;
    for (const LargeFile& file : candidates)
        bySize[file.bytes].append(file);
    Classes classes;
    for (auto& [size, sameSize] : bySize)
        classes.push_back(std::move(sameSize));

    // Cheap tests first: a file's last bytes, then a fast hash of all of it; only files that
    // pass both are compared byte for byte. The first file of each class, which will most
    // likely name its group, has its digest taken in the same read.
    classes = refine<QByteArray>(classes, [](const LargeFile& file, bool) { return tailOf(file); });
    QMutex digestsLock;
    QHash<QString, QString> digests;
    classes = refine<size_t>(classes, [&](const LargeFile& file, bool first) -> std::optional<size_t> {
        const auto print = readWhole(file.path, first);
        if (!print)
            return std::nullopt;
        if (print->digest) {
            QMutexLocker locker(&digestsLock);
            digests.insert(file.path, *print->digest);
        }
        return print->hash;
    });
    Classes identical;
    for (const Classes& split : Background::mapped(classes, identicalClasses)) {
        for (const QList<LargeFile>& c : split) {
            if (c.size() >= 2)
                identical.push_back(c);
        }
    }
    // The content was just compared, so one member's digest is the whole group's.
    const auto groupDigests = Background::mapped(identical, [&](const QList<LargeFile>& files) {
        const QString known = digests.value(files.first().path);
        if (!known.isEmpty())
            return std::optional<QString>(known);
        const auto print = readWhole(files.first().path, true);
        return print ? print->digest : std::nullopt;
    });

    QList<DuplicateGroup> groups;
    for (size_t i = 0; i < identical.size(); ++i) {
        const std::optional<QString>& digest = groupDigests[i];
        if (!digest)
            continue;
        QList<LargeFile>& files = identical[i];
        std::stable_sort(files.begin(), files.end(),
                         [](const LargeFile& a, const LargeFile& b) { return a.modified > b.modified; });
        DuplicateGroup group {*digest, files, {}};
        for (const LargeFile& file : files)
            group.seen.insert(file.path, stamps.value(file.path));
        groups.append(group);
    }
    std::stable_sort(groups.begin(), groups.end(), [](const DuplicateGroup& a, const DuplicateGroup& b) {
        return a.wastedBytes() > b.wastedBytes();
    });
    return groups;
}

bool duplicateStillShown(const DuplicateGroup& group, const QString& path, const Platform::FileStamp& now,
                         const QSet<QString>& ticked)
{
    const auto seen = group.seen.constFind(path);
    if (seen == group.seen.constEnd() || *seen != now)
        return false;
    bool everyCopyTicked = true;
    for (const LargeFile& file : group.files) {
        if (ticked.contains(file.path))
            continue;
        everyCopyTicked = false;
        if (unchanged(group, file.path))
            return true;
    }
    return everyCopyTicked;
}

void setAfterListingForTesting(std::function<void()> hook)
{
    QMutexLocker locker(&afterListingLock);
    afterListing = std::move(hook);
}

} // namespace Engine
