/*
 * Finds groups of identical files lying directly in the home folder's Downloads and Desktop.
 * Candidates pass through ever more costly tests: equal size, equal last bytes, equal MD5 digest
 * and finally a comparison of the whole content. A list with fewer than two files is dropped at
 * each stage, so the long reads are spent only on files that may still have a twin. A file that
 * cannot be read falls out of the search without ending it.
 */
#include "engine/Duplicates.h"

#include "platform/Home.h"
#include "platform/ReadOnlyFile.h"

#include <QCryptographicHash>
#include <QHash>
#include <QtConcurrent>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr qsizetype kChunk = 1 << 20;
constexpr qsizetype kSample = 4096;

// The last bytes of a file: a cheap first test that sets most equal-sized strangers apart
// before anything is hashed.
std::optional<QByteArray> tailOf(const LargeFile& file)
{
    Platform::ReadOnlyFile open(file.path);
    QByteArray bytes;
    // A file shorter than the sample is read from its start: 1000 bytes give the offset max(0,
    // 1000 - 4096) = 0, while 10000 bytes give 5904.
    if (!open.isOpen() || !open.seek(std::max<qint64>(0, file.bytes - kSample)) || !open.read(bytes, kSample))
        return std::nullopt;
    return bytes;
}

std::optional<QString> md5Of(const QString& path)
{
    Platform::ReadOnlyFile file(path);
    if (!file.isOpen())
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Md5);
    QByteArray chunk;
    for (;;) {
        // A failed read yields no digest at all, since the digest of a part could match the wrong
        // files; a read of 0 bytes is the regular end.
        const auto got = file.read(chunk, kChunk);
        if (!got)
            return std::nullopt;
        if (*got == 0)
            break;
        hash.addData(chunk);
    }
    return QString::fromLatin1(hash.result().toHex());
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
        // The chunks are compared before the end is tested, so true is returned only when
        // everything up to the end has matched. Reading in step keeps no more than one chunk of
        // each file in memory.
        if (!gotLeft || !gotRight || left != right)
            return false;
        if (*gotLeft == 0)
            return true;
    }
}

QList<LargeFile> candidatesIn(const QString& folder, qint64 minBytes)
{
    QList<LargeFile> found;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return found;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        // Leaves out hidden files, and with them the entries "." and "..".
        if (entry->d_name[0] == '.')
            continue;
        struct stat info {};
        // Links are not followed, so a link lying beside its target does not pass for a second
        // copy. Subfolders fail the regular-file test, which is why the search does not descend.
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (info.st_size < minBytes)
            continue;
        // Seconds and nanoseconds are joined into milliseconds: 5 s and 250,000,000 ns give 5250.
        const qint64 msecs = static_cast<qint64>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1'000'000;
        found.append({folder + QLatin1Char('/') + QFile::decodeName(entry->d_name), static_cast<qint64>(info.st_size),
                      QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC)});
    }
    ::closedir(dir);
    return found;
}

// Splits `files` into lists that share a key, computed in parallel; files without a key (they
// could not be read) drop out. Order within a list is the order of `files`.
template <typename Key, typename KeyOf>
std::vector<std::pair<Key, QList<LargeFile>>> partition(const QList<LargeFile>& files, KeyOf keyOf)
{
    // The results come back in the order of the input whichever thread finishes first, so keys[i]
    // belongs to files[i].
    const QList<std::optional<Key>> keys = QtConcurrent::blockingMapped(files, keyOf);
    std::vector<std::pair<Key, QList<LargeFile>>> lists;
    QHash<Key, size_t> slot;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!keys[i])
            continue;
        auto it = slot.constFind(*keys[i]);
        if (it == slot.constEnd()) {
            // The hash stores an index because the vector may move its elements as it grows. The
            // size is read before the new list is added and is therefore that list's index.
            it = slot.insert(*keys[i], lists.size());
            lists.emplace_back(*keys[i], QList<LargeFile>{});
        }
        lists[*it].second.append(files[i]);
    }
    return lists;
}

// Classes of byte-identical files among files that share a digest.
std::vector<QList<LargeFile>> identicalClasses(const QList<LargeFile>& files)
{
    std::vector<QList<LargeFile>> classes;
    for (const LargeFile& file : files) {
        // Comparing with the first file of a class is enough, since all its members hold the same
        // bytes. If A and B are equal and C only shares their digest, the classes are {A, B} and
        // {C}.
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
    // Starts at 1 because one copy is not waste: three files of 10 MB count as 20 MB, and a group
    // of one or none as 0.
    for (qsizetype i = 1; i < files.size(); ++i)
        total += files[i].bytes;
    return total;
}

namespace Engine {

QList<DuplicateGroup> findDuplicateGroups(qint64 minBytes)
{
    const QString home = Platform::homeFolder();
    QList<LargeFile> candidates = candidatesIn(home + QStringLiteral("/Downloads"), minBytes);
    candidates += candidatesIn(home + QStringLiteral("/Desktop"), minBytes);

    std::map<qint64, QList<LargeFile>> bySize;
    for (const LargeFile& file : candidates)
        bySize[file.bytes].append(file);

    QList<DuplicateGroup> groups;
    for (const auto& [size, sameSize] : bySize) {
        if (sameSize.size() < 2)
            continue;
        for (const auto& [tail, sameTail] : partition<QByteArray>(sameSize, tailOf)) {
            if (sameTail.size() < 2)
                continue;
            for (const auto& [digest, sameDigest] :
                 partition<QString>(sameTail, [](const LargeFile& f) { return md5Of(f.path); })) {
                if (sameDigest.size() < 2)
                    continue;
                for (QList<LargeFile> identical : identicalClasses(sameDigest)) {
                    if (identical.size() < 2)
                        continue;
                    // The newest copy comes first. Copies with the same time keep the order they
                    // were found in, Downloads before Desktop.
                    std::stable_sort(identical.begin(), identical.end(),
                                     [](const LargeFile& a, const LargeFile& b) { return a.modified > b.modified; });
                    groups.append({digest, identical});
                }
            }
        }
    }
    // Groups that waste the same stay in order of file size, as bySize is walked in ascending
    // order: three files of 10 bytes stand before two of 20, both wasting 20.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const DuplicateGroup& a, const DuplicateGroup& b) { return a.wastedBytes() > b.wastedBytes(); });
    return groups;
}

} // namespace Engine
