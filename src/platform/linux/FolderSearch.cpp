#include "platform/FolderSearch.h"

#include "platform/FolderReader.h"
#include "platform/linux/Posix.h"

#include <QFile>

#include <optional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// Folders one search holds open at once; a folder further up is reached again through "..".
constexpr std::size_t openFolderLimit = 8;

// One folder on the way down: its sub-folders are listed when it is opened, so it can be
// closed while they are searched and opened again later.
struct Level {
    QByteArray path;
    Posix::Status status;
    int fd = -1;
    QList<QByteArray> subfolders; // names the listing gave as folders, or could not tell
    qsizetype next = 0;
};

QList<QByteArray> subfolderNames(int fd)
{
    QList<QByteArray> names;
    if (const auto listed = Posix::readNames(fd)) {
        for (const Posix::Name& name : *listed) {
            if (name.type == DT_DIR || name.type == DT_UNKNOWN)
                names.append(name.bytes);
        }
    }
    return names;
}

class Search {
public:
    explicit Search(const FolderWanted& wanted)
        : wanted_(wanted)
    {
    }
    ~Search()
    {
        for (const Level& level : levels_) {
            if (level.fd >= 0)
                ::close(level.fd);
        }
    }
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    QList<QByteArray> run(const QByteArray& root)
    {
        const int fd = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const auto status = fd >= 0 ? Posix::statusAt(fd, "") : std::nullopt;
        if (!status) {
            if (fd >= 0)
                ::close(fd);
            return {};
        }
        root_ = *status;
        levels_.push_back({root, *status, fd, subfolderNames(fd), 0});
        while (!levels_.empty()) {
            Level& top = levels_.back();
            if (top.next < top.subfolders.size()) {
                const QByteArray name = top.subfolders.at(top.next++);
                visit(top, name);
            } else if (!ascend()) {
                break;
            }
        }
        return found_;
    }

private:
    void visit(const Level& parent, const QByteArray& name)
    {
        const QByteArray path = parent.path + '/' + name;
        const auto status = Posix::statusAt(parent.fd, name.constData());
        if (!status || !S_ISDIR(status->mode) || !Posix::sameMount(root_, *status))
            return;
        const FolderVerdict verdict = wanted_(name);
        if (verdict == FolderVerdict::take)
            found_.append(path);
        if (verdict != FolderVerdict::enter)
            return;
        if (refusedForTesting(path.constData()) || isAncestor(*status))
            return;
        const int fd = Posix::openSeenFolder(parent.fd, name.constData(), *status);
        if (fd < 0)
            return;
        levels_.push_back({path, *status, fd, subfolderNames(fd), 0});
        if (levels_.size() - firstOpen_ > openFolderLimit) {
            ::close(levels_[firstOpen_].fd);
            levels_[firstOpen_].fd = -1;
            ++firstOpen_;
        }
    }

    // Leaves the top folder for the one above, opening that again through ".." when it was
    // closed. False when the way up does not lead back to where it came from (the tree was
    // moved meanwhile): the search ends with what it found.
    bool ascend()
    {
        Level& top = levels_.back();
        if (levels_.size() > 1) {
            Level& above = levels_[levels_.size() - 2];
            if (above.fd < 0) {
                const int fd = Posix::openSeenFolder(top.fd, "..", above.status);
                if (fd < 0)
                    return false;
                above.fd = fd;
                firstOpen_ = levels_.size() - 2;
            }
        }
        ::close(top.fd);
        levels_.pop_back();
        return true;
    }

    // A folder mounted inside itself would otherwise be searched without end.
    bool isAncestor(const Posix::Status& status) const
    {
        for (const Level& level : levels_) {
            if (Posix::sameFile(level.status, status))
                return true;
        }
        return false;
    }

    const FolderWanted& wanted_;
    Posix::Status root_;
    std::vector<Level> levels_;
    std::size_t firstOpen_ = 0; // levels below this index have been closed
    QList<QByteArray> found_;
};

} // namespace

QList<QByteArray> findFolders(const QString& root, const FolderWanted& wanted)
{
    return Search(wanted).run(Posix::withoutTrailingSlashes(QFile::encodeName(root)));
}

} // namespace Platform
