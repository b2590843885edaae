#include "platform/DiskUsage.h"

#include "platform/linux/Posix.h"

#include <set>
#include <utility>

#include <sys/stat.h>

namespace Platform {

namespace {

class Count {
public:
    void add(const Posix::Status& status)
    {
        if (status.links > 1 && !S_ISDIR(status.mode) && !seen_.insert({status.device, status.inode}).second)
            return;
        blocks_ += status.blocks;
    }
    // The bytes of whole KiB, rounded up as `du -k` writes them.
    qint64 bytes() const { return static_cast<qint64>((blocks_ + 1) / 2) * 1024; }

private:
    quint64 blocks_ = 0;
    std::set<std::pair<quint64, quint64>> seen_;
};

} // namespace

DiskUsage diskUsageAt(int folderFd, const QByteArray& name)
{
    const auto top = Posix::statusAt(folderFd, name.constData());
    if (!top)
        return {};
    DiskUsage usage;
    Count count;
    count.add(*top);
    Posix::FolderStack folders;
    if (S_ISDIR(top->mode))
        folders.enter(folderFd, name, *top);
    while (!folders.isEmpty()) {
        Posix::FolderStack::Level& level = folders.top();
        if (level.next == level.entries.size()) {
            if (!folders.leave())
                break;
            continue;
        }
        const QByteArray child = level.entries.at(level.next++).bytes;
        const auto status = Posix::statusAt(level.fd, child.constData());
        if (!status)
            continue;
        if (!Posix::sameMount(*top, *status)) {
            usage.holdsMount = true;
            continue;
        }
        count.add(*status);
        // A folder that cannot be opened is counted by its own blocks alone.
        if (S_ISDIR(status->mode))
            folders.enter(level.fd, child, *status);
    }
    usage.bytes = count.bytes();
    return usage;
}

} // namespace Platform
