#include "platform/DiskUsage.h"

#include "platform/FolderReader.h"
#include "platform/linux/Posix.h"

#include <QFile>
#include <QMutex>

#include <unordered_set>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace Platform {

namespace {

QMutex givenLock;
std::function<qint64(const QByteArray&)> givenUsage;

// The blocks of what one `du` run has reached so far. A file with several names counts once, and
// so does a folder: a folder reached again (named twice, or inside another operand, or through a
// loop of mounts the system cannot tell apart) is not entered again.
class Tally {
public:
    // Whether an entry is remembered however many names it has: an operand named twice counts once.
    enum class Remember { ifShared, always };

    // Counts the entry unless it was counted before; whether it is new.
    bool add(const Posix::Status& status, Remember remember = Remember::ifShared)
    {
        const bool shared = remember == Remember::always || status.links > 1 || S_ISDIR(status.mode);
        if (shared && !seen_.insert({status.device, status.inode}).second)
            return false;
        blocks_ += status.blocks;
        return true;
    }

    quint64 blocks() const { return blocks_; }

private:
    struct Key {
        quint64 device;
        quint64 inode;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return std::hash<quint64>()(k.inode ^ (k.device << 40)); }
    };

    quint64 blocks_ = 0;
    std::unordered_set<Key, KeyHash> seen_;
};

// The bytes of whole KiB, rounded up as `du -k` writes them.
qint64 kibBytes(quint64 blocks)
{
    return static_cast<qint64>((blocks + 1) / 2) * 1024;
}

// Counts everything below the folder `name` of `parentFd` (seen as `folder`, counted already)
// that lies on the mount of `base`. Whether a mount point was left out.
bool countBelow(int parentFd, const QByteArray& name, const Posix::Status& folder, const Posix::Status& base,
                Tally& tally)
{
    bool holdsMount = false;
    Posix::FolderStack folders;
    if (folders.enter(parentFd, name, folder) != 0)
        return false;
    while (!folders.isEmpty()) {
        Posix::FolderStack::Level& level = folders.top();
        if (level.next == level.entries.size()) {
            if (!folders.leave())
                break;
            continue;
        }
        const int fd = level.fd;
        const QByteArray child = level.entries.at(level.next++).bytes;
        const auto status = Posix::statusAt(fd, child.constData());
        if (!status)
            continue;
        if (!Posix::sameMount(base, *status)) {
            holdsMount = true;
            continue;
        }
        // A folder that cannot be opened is counted by its own blocks alone.
        if (tally.add(*status) && S_ISDIR(status->mode))
            folders.enter(fd, child, *status);
    }
    return holdsMount;
}

// One walk of a folder that takes some sub-folders out and counts them first (see
// measureFolder). Hard-linked files met outside the taken folders wait until the walk ends, so
// that a taken folder met later still counts them.
class Measure {
public:
    explicit Measure(const FolderWanted& wanted)
        : wanted_(wanted)
    {
    }

    FolderMeasure run(const QByteArray& root)
    {
        FolderMeasure measure;
        const auto top = Posix::statusAt(AT_FDCWD, root.constData());
        if (!top || !S_ISDIR(top->mode))
            return measure;
        measure.stamp = fileStampAt(AT_FDCWD, root.constData());
        top_ = *top;
        tally_.add(top_);
        if (folders_.enter(AT_FDCWD, root, top_) == 0)
            levels_.push_back({root, true});
        while (!folders_.isEmpty()) {
            Posix::FolderStack::Level& level = folders_.top();
            if (level.next == level.entries.size()) {
                if (!folders_.leave())
                    break;
                levels_.pop_back();
                continue;
            }
            const int fd = level.fd;
            const QByteArray name = level.entries.at(level.next++).bytes;
            visit(fd, name);
        }
        for (const Posix::Status& status : waiting_)
            tally_.add(status);
        measure.bytes = kibBytes(tally_.blocks());
        measure.taken = std::move(taken_);
        return measure;
    }

private:
    struct Place {
        QByteArray path;
        bool searching; // false below a folder that `wanted` passes over: counted, never taken
    };

    void visit(int fd, const QByteArray& name)
    {
        const auto status = Posix::statusAt(fd, name.constData());
        if (!status || !Posix::sameMount(top_, *status))
            return;
        if (!S_ISDIR(status->mode)) {
            if (status->links > 1)
                waiting_.push_back(*status);
            else
                tally_.add(*status);
            return;
        }
        const Place& here = levels_.back();
        const QByteArray path = (here.path == "/" ? QByteArray() : here.path) + '/' + name;
        const FolderVerdict verdict = here.searching ? wanted_(name) : FolderVerdict::enter;
        if (verdict == FolderVerdict::take) {
            const quint64 before = tally_.blocks();
            if (!tally_.add(*status))
                return;
            countBelow(fd, name, *status, top_, tally_);
            const std::optional<FileStamp> stamp = fileStampAt(fd, name.constData());
            if (stamp)
                taken_.append({path, *stamp, kibBytes(tally_.blocks() - before)});
            return;
        }
        if (!tally_.add(*status) || refusedForTesting(path.constData()))
            return;
        if (folders_.enter(fd, name, *status) == 0)
            levels_.push_back({path, here.searching && verdict == FolderVerdict::enter});
    }

    const FolderWanted& wanted_;
    Posix::Status top_;
    Tally tally_;
    Posix::FolderStack folders_;
    std::vector<Place> levels_; // beside the levels of `folders_`
    std::vector<Posix::Status> waiting_;
    QList<MeasuredFolder> taken_;
};

} // namespace

DiskUsage diskUsageAt(int folderFd, const QByteArray& name)
{
    const auto top = Posix::statusAt(folderFd, name.constData());
    if (!top)
        return {};
    Tally tally;
    tally.add(*top);
    DiskUsage usage;
    if (S_ISDIR(top->mode))
        usage.holdsMount = countBelow(folderFd, name, *top, *top, tally);
    usage.bytes = kibBytes(tally.blocks());
    return usage;
}

QList<qint64> diskUsageOfEach(const QList<QByteArray>& paths)
{
    QList<qint64> sizes;
    sizes.reserve(paths.size());
    {
        QMutexLocker locker(&givenLock);
        if (givenUsage) {
            for (const QByteArray& path : paths)
                sizes.append(givenUsage(path));
            return sizes;
        }
    }
    Tally tally;
    for (const QByteArray& given : paths) {
        const QByteArray path = Posix::withoutTrailingSlashes(given);
        const quint64 before = tally.blocks();
        // A file named twice counts once, as it does for `du`, however many links it has.
        const auto top = Posix::statusAt(AT_FDCWD, path.constData());
        if (top && tally.add(*top, Tally::Remember::always) && S_ISDIR(top->mode))
            countBelow(AT_FDCWD, path, *top, *top, tally);
        sizes.append(kibBytes(tally.blocks() - before));
    }
    return sizes;
}

void setDiskUsageForTesting(std::function<qint64(const QByteArray& path)> bytesOf)
{
    QMutexLocker locker(&givenLock);
    givenUsage = std::move(bytesOf);
}

FolderMeasure measureFolder(const QString& folder, const FolderWanted& wanted)
{
    return Measure(wanted).run(Posix::withoutTrailingSlashes(QFile::encodeName(folder)));
}

} // namespace Platform
