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
#include <memory>
#include <optional>
#include <vector>

namespace {

// A file by what it is, not by what it is called.
using Identity = std::pair<quint64, quint64>; // device, inode

// Files of one size that may hold the same bytes, in the order they were listed.
using Class = QList<LargeFile>;

// The files of a class are read side by side, a piece of each at a time, and split wherever
// their bytes part: every file is read once, and the files still together at the end are equal
// byte for byte. Pieces are at most `kPiece` bytes, fewer when many files are read together, so
// that one class never holds much more than `kClassBytes`.
constexpr qsizetype kPiece = 1 << 20;
constexpr qsizetype kSmallestPiece = 64 << 10;
constexpr qsizetype kClassBytes = 16 << 20;
// Files larger than one piece are first told apart by their last bytes, where files of one
// size made from one template (exports, disk images) tend to differ.
constexpr qsizetype kTail = 4096;
// A class of more files than this opens each file for each piece rather than keeping every
// one open, so that a folder of thousands of equal-sized files cannot run out of descriptors.
constexpr qsizetype kOpenAtOnce = 8;

// The last bytes of a file; nothing when it cannot be read.
std::optional<QByteArray> tailOf(const LargeFile& file)
{
    Platform::ReadOnlyFile open(file.path);
    QByteArray bytes;
    if (!open.isOpen() || !open.seek(std::max<qint64>(0, file.bytes - kTail)) || !open.read(bytes, kTail))
        return std::nullopt;
    return bytes;
}

// Splits the classes of files larger than a piece by their last bytes, read for all their files
// at once: several large files of one size (disk images, videos) are then compared on several
// threads, and most strangers are told apart without being read further. Files whose end
// cannot be read drop out; so do classes left with a single file. Order is kept.
std::vector<Class> splitByTails(std::vector<Class> classes)
{
    Class large;
    for (const Class& sameSize : classes) {
        if (sameSize.first().bytes > kPiece)
            large += sameSize;
    }
    const QList<std::optional<QByteArray>> tails = Background::mapped(large, tailOf);
    std::vector<Class> split;
    qsizetype next = 0;
    for (Class& sameSize : classes) {
        if (sameSize.first().bytes <= kPiece) {
            split.push_back(std::move(sameSize));
            continue;
        }
        QHash<QByteArray, size_t> byTailIndex;
        std::vector<Class> byTail;
        for (const LargeFile& file : std::as_const(sameSize)) {
            const std::optional<QByteArray>& tail = tails[next++];
            if (!tail)
                continue;
            const auto slot = byTailIndex.constFind(*tail);
            if (slot == byTailIndex.constEnd()) {
                byTailIndex.insert(*tail, byTail.size());
                byTail.push_back({file});
            } else {
                byTail[*slot].append(file);
            }
        }
        for (Class& sameTail : byTail) {
            if (sameTail.size() >= 2)
                split.push_back(std::move(sameTail));
        }
    }
    return split;
}

// The buffers that pieces are read into, handed from class to class and thread to thread for
// the whole search: memory already written costs nothing to fill again, while fresh memory
// costs the system a page fault for every page, as much as the read itself.
class Buffers {
public:
    QByteArray take()
    {
        QMutexLocker locker(&lock_);
        if (spare_.empty()) {
            QByteArray buffer;
            buffer.reserve(kPiece + 1);
            return buffer;
        }
        QByteArray buffer = std::move(spare_.back());
        spare_.pop_back();
        return buffer;
    }
    void give(QByteArray buffer)
    {
        QMutexLocker locker(&lock_);
        spare_.push_back(std::move(buffer));
    }

private:
    QMutex lock_;
    std::vector<QByteArray> spare_;
};

struct Member {
    LargeFile file;
    Identity identity;
    std::unique_ptr<Platform::ReadOnlyFile> open = nullptr;
};

// One read of every file of a class: `length` bytes at `offset`. The last one asks for a byte
// more, to find a file that grew.
struct Piece {
    qint64 offset = 0;
    qsizetype length = 0;
    bool last = false;
};

std::vector<Piece> piecesOf(qint64 size, qsizetype piece)
{
    std::vector<Piece> pieces;
    for (qint64 offset = 0; offset < size; offset += piece)
        pieces.push_back({offset, qsizetype(std::min<qint64>(piece, size - offset)), offset + piece >= size});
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
    const std::optional<qsizetype> got
        = member.open->seek(piece.offset) ? member.open->read(bytes, wanted) : std::nullopt;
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
// not be read and parts of a single file.
void split(Branch& branch, const Piece& piece, Buffers& buffers, std::vector<Branch>& into)
{
    struct Part {
        QByteArray bytes;
        Branch branch;
    };
    std::vector<Part> parts;
    const bool keepOpen = qsizetype(branch.members.size()) <= kOpenAtOnce;
    QByteArray bytes = buffers.take();
    for (size_t i = 0; i < branch.members.size(); ++i) {
        Member& member = branch.members[i];
        if (!readPiece(member, piece, keepOpen, bytes))
            continue;
        auto part = std::find_if(parts.begin(), parts.end(), [&](const Part& p) { return p.bytes == bytes; });
        if (part == parts.end()) {
            parts.push_back({std::move(bytes), {}});
            part = parts.end() - 1;
            bytes = buffers.take();
            // Only the part led by the branch's own first file goes on with its digest.
            if (i == 0)
                part->branch.digest = std::move(branch.digest);
        }
        part->branch.members.push_back(std::move(member));
    }
    buffers.give(std::move(bytes));
    for (Part& part : parts) {
        if (part.branch.members.size() >= 2) {
            if (!part.branch.digest && piece.offset == 0)
                part.branch.digest = std::make_unique<QCryptographicHash>(QCryptographicHash::Md5);
            if (part.branch.digest)
                part.branch.digest->addData(part.bytes);
            into.push_back(std::move(part.branch));
        }
        buffers.give(std::move(part.bytes));
    }
}

// The MD5 of a whole file, for a set whose first file was not read from the start with the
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

// The sets of byte-identical files of a class, each with its digest, in the order of their
// first files.
std::vector<IdenticalFiles> identicalAmong(const Class& sameSize, const QHash<QString, Platform::FileStamp>& stamps,
                                           Buffers& buffers)
{
    Branch all;
    for (const LargeFile& file : sameSize) {
        const Platform::FileStamp stamp = stamps.value(file.path);
        all.members.push_back({file, {stamp.device, stamp.inode}});
    }
    std::vector<Branch> branches;
    branches.push_back(std::move(all));
    const qsizetype piece = std::clamp(kClassBytes / sameSize.size(), kSmallestPiece, kPiece);
    for (const Piece& next : piecesOf(sameSize.first().bytes, piece)) {
        std::vector<Branch> parts;
        for (Branch& branch : branches)
            split(branch, next, buffers, parts);
        branches = std::move(parts);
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

    std::map<qint64, Class> bySize;
    for (const LargeFile& file : candidates)
        bySize[file.bytes].append(file);
    std::vector<Class> classes;
    for (auto& [size, sameSize] : bySize) {
        if (sameSize.size() >= 2)
            classes.push_back(std::move(sameSize));
    }
    classes = splitByTails(std::move(classes));
    // The largest first, so that no large class is left to start when the others are done.
    std::stable_sort(classes.begin(), classes.end(), [](const Class& a, const Class& b) {
        return a.first().bytes * a.size() > b.first().bytes * b.size();
    });

    // One class to a thread at a time; a comparison waits on no other step.
    Buffers buffers;
    const QList<std::vector<IdenticalFiles>> found
        = Background::mapped(classes, [&](const Class& sameSize) { return identicalAmong(sameSize, stamps, buffers); });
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
