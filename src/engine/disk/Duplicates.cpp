#include "engine/disk/Duplicates.h"

#include "platform/FolderEntries.h"
#include "platform/FolderReader.h"
#include "platform/Home.h"
#include "platform/ReadOnlyFile.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMutex>
#include <QtConcurrent>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A file by what it is, not by what it is called.
using Identity = std::pair<quint64, quint64>; // device, inode

// The files of one size are read side by side, a piece of each at a time, and split wherever
// their bytes part: every file is read once, and the files still together at the end are equal
// byte for byte. Pieces are at most `kPiece` bytes, fewer when many files are read together so
// that one class never holds more than about `kClassBytes`.
constexpr qsizetype kPiece = 1 << 20;
constexpr qsizetype kSmallestPiece = 64 << 10;
constexpr qsizetype kClassBytes = 16 << 20;
// Files that are larger than one piece are first told apart by their last bytes, where files of
// one size made from one template (exports, disk images) tend to differ.
constexpr qsizetype kTail = 4096;
// A class of more files than this opens each file for each piece rather than keeping every
// one open, so that a folder of thousands of equal-sized files cannot run out of descriptors.
constexpr qsizetype kOpenAtOnce = 8;

struct Member {
    LargeFile file;
    Identity identity;
    std::unique_ptr<Platform::ReadOnlyFile> open = nullptr;
};

// One read of every file of a class: `length` bytes at `offset`. Only the pieces read from the
// start in order feed the digest; the last one asks for a byte more, to find a file that grew.
struct Piece {
    qint64 offset = 0;
    qsizetype length = 0;
    bool digested = true;
    bool last = false;
};

std::vector<Piece> piecesOf(qint64 size, qsizetype piece)
{
    std::vector<Piece> pieces;
    if (size > piece)
        pieces.push_back({size - kTail, kTail, false, false});
    for (qint64 offset = 0; offset < size; offset += piece)
        pieces.push_back({offset, qsizetype(std::min<qint64>(piece, size - offset)), true, false});
    if (!pieces.empty())
        pieces.back().last = true;
    return pieces;
}

// Reads one piece of `member` into `bytes`. The file is opened again when it was closed, and is
// read only while it is still the file that was listed. False when it cannot be read, or holds
// fewer bytes (or, at the end, more) than it did when it was listed.
bool readPiece(Member& member, const Piece& piece, bool keepOpen, QByteArray& bytes)
{
    if (!member.open) {
        member.open = std::make_unique<Platform::ReadOnlyFile>(member.file.path);
        if (!member.open->isOpen() || Identity {member.open->device(), member.open->inode()} != member.identity)
            return false;
    }
    const qsizetype wanted = piece.length + (piece.last ? 1 : 0);
    const std::optional<qsizetype> got = member.open->seek(piece.offset) ? member.open->read(bytes, wanted)
                                                                          : std::nullopt;
    if (!keepOpen)
        member.open.reset();
    return got == piece.length;
}

// Files that held the same bytes as far as they were read. `digest` is the MD5 of what the
// first of them held so far, when it has seen all of it.
struct Branch {
    std::vector<Member> members;
    std::unique_ptr<QCryptographicHash> digest;
};

// Splits `branch` by its members' bytes of `piece` into `into`, leaving out members that could
// not be read and parts of a single file. `fresh`: nothing has been digested yet. `buffers`
// are reused from piece to piece: a new buffer for every piece would be paged in anew.
void split(Branch& branch, const Piece& piece, bool fresh, std::vector<QByteArray>& buffers,
           std::vector<Branch>& into)
{
    struct Part {
        QByteArray bytes;
        Branch branch;
    };
    std::vector<Part> parts;
    const bool keepOpen = qsizetype(branch.members.size()) <= kOpenAtOnce;
    const auto spare = [&buffers] {
        if (buffers.empty())
            return QByteArray();
        QByteArray buffer = std::move(buffers.back());
        buffers.pop_back();
        return buffer;
    };
    QByteArray bytes = spare();
    for (size_t i = 0; i < branch.members.size(); ++i) {
        Member& member = branch.members[i];
        if (!readPiece(member, piece, keepOpen, bytes))
            continue;
        auto part = std::find_if(parts.begin(), parts.end(), [&](const Part& p) { return p.bytes == bytes; });
        if (part == parts.end()) {
            parts.push_back({std::move(bytes), {}});
            part = parts.end() - 1;
            bytes = spare();
            // Only the part led by the branch's own first file goes on with its digest.
            if (i == 0)
                part->branch.digest = std::move(branch.digest);
        }
        part->branch.members.push_back(std::move(member));
    }
    buffers.push_back(std::move(bytes));
    for (Part& part : parts) {
        if (part.branch.members.size() >= 2) {
            if (!part.branch.digest && fresh)
                part.branch.digest = std::make_unique<QCryptographicHash>(QCryptographicHash::Md5);
            if (part.branch.digest && piece.digested)
                part.branch.digest->addData(part.bytes);
            into.push_back(std::move(part.branch));
        }
        buffers.push_back(std::move(part.bytes));
    }
}

// The MD5 of a whole file, for a class whose first file was not read from the start with the
// others; nothing when it cannot be read.
std::optional<QString> digestOf(const QString& path)
{
    Platform::ReadOnlyFile file(path);
    if (!file.isOpen())
        return std::nullopt;
    QCryptographicHash md5(QCryptographicHash::Md5);
    QByteArray bytes;
    for (;;) {
        const auto got = file.read(bytes, kPiece);
        if (!got)
            return std::nullopt;
        if (*got == 0)
            return QString::fromLatin1(md5.result().toHex());
        md5.addData(bytes);
    }
}

struct IdenticalFiles {
    QList<LargeFile> files;
    QString digest;
};

// The sets of byte-identical files among files of one size, each with its digest, in the order
// of their first files.
std::vector<IdenticalFiles> identicalAmong(const QList<LargeFile>& sameSize,
                                           const QHash<QString, Platform::FileStamp>& stamps)
{
    Branch all;
    for (const LargeFile& file : sameSize) {
        const Platform::FileStamp stamp = stamps.value(file.path);
        all.members.push_back({file, {stamp.device, stamp.inode}});
    }
    std::vector<Branch> branches;
    branches.push_back(std::move(all));
    const qsizetype piece = std::clamp(kClassBytes / sameSize.size(), kSmallestPiece, kPiece);
    bool fresh = true;
    std::vector<QByteArray> buffers;
    for (const Piece& next : piecesOf(sameSize.first().bytes, piece)) {
        std::vector<Branch> parts;
        for (Branch& branch : branches)
            split(branch, next, fresh, buffers, parts);
        branches = std::move(parts);
        fresh = fresh && !next.digested;
    }

    std::vector<IdenticalFiles> found;
    for (Branch& branch : branches) {
        IdenticalFiles same;
        for (Member& member : branch.members)
            same.files.append(member.file);
        if (branch.digest) {
            same.digest = QString::fromLatin1(branch.digest->result().toHex());
        } else {
            // The content is known equal, so any one file's digest is the set's.
            for (const LargeFile& file : std::as_const(same.files)) {
                if (const std::optional<QString> digest = digestOf(file.path)) {
                    same.digest = *digest;
                    break;
                }
            }
        }
        if (!same.digest.isEmpty())
            found.push_back(std::move(same));
    }
    return found;
}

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
    QList<QList<LargeFile>> sameSizes;
    for (auto& [size, sameSize] : bySize) {
        if (sameSize.size() >= 2)
            sameSizes.append(std::move(sameSize));
    }

    // One size to a thread. A comparison never waits on the pool, so the search finishes on a
    // pool of one thread too, whichever thread waits here.
    const QList<std::vector<IdenticalFiles>> found = QtConcurrent::blockingMapped(
        sameSizes, [&stamps](const QList<LargeFile>& sameSize) { return identicalAmong(sameSize, stamps); });
    QList<DuplicateGroup> groups;
    for (const std::vector<IdenticalFiles>& sets : found) {
        for (IdenticalFiles same : sets) {
            std::stable_sort(same.files.begin(), same.files.end(),
                             [](const LargeFile& a, const LargeFile& b) { return a.modified > b.modified; });
            DuplicateGroup group {same.digest, same.files, {}};
            for (const LargeFile& file : std::as_const(same.files))
                group.seen.insert(file.path, stamps.value(file.path));
            groups.append(group);
        }
    }
    std::stable_sort(groups.begin(), groups.end(), [](const DuplicateGroup& a, const DuplicateGroup& b) {
        return a.wastedBytes() > b.wastedBytes();
    });
    return groups;
}

bool duplicateStillShown(const DuplicateGroup& group, const QString& path, const QSet<QString>& ticked)
{
    if (!unchanged(group, path))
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
