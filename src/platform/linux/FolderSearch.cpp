/*
 * Walks a folder tree depth first and collects the paths that the caller's function picks by name.
 * The walk keeps its own stack of open folders instead of recursing: run takes the next entry of
 * the top level, and visit checks it, asks for a verdict and may push a new level. Folders are
 * reached through their parent's descriptor, while paths_ grows and shrinks in step with the stack
 * to supply full paths. The root itself is not put to the caller's function.
 */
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

class Search {
public:
    explicit Search(const FolderWanted& wanted)
        : wanted_(wanted)
    {
    }

    QList<QByteArray> run(const QByteArray& root)
    {
        const auto status = Posix::statusAt(AT_FDCWD, root.constData());
        if (!status || !S_ISDIR(status->mode) || folders_.enter(AT_FDCWD, root, *status) != 0)
            return {};
        root_ = *status;
        paths_.push_back(root);
        while (!folders_.isEmpty()) {
            Posix::FolderStack::Level& top = folders_.top();
            if (top.next < top.entries.size()) {
                // The entry is copied and the position advanced before visit runs, since visit may
                // push a level and top may then no longer be valid.
                const Posix::Name entry = top.entries.at(top.next++);
                if (entry.type == DT_DIR || entry.type == DT_UNKNOWN)
                    visit(top.fd, entry.bytes);
                continue;
            }
            // The way up not leading back means the tree was moved meanwhile: the search ends
            // with what it found.
            if (!folders_.leave())
                break;
            paths_.pop_back();
        }
        return found_;
    }

private:
    void visit(int parentFd, const QByteArray& name)
    {
        const QByteArray path = paths_.back() + '/' + name;
        const auto status = Posix::statusAt(parentFd, name.constData());
        if (!status || !S_ISDIR(status->mode) || !Posix::sameMount(root_, *status))
            return;
        // The function sees the bare name, not the path. "take" records the folder without looking
        // inside, "enter" looks inside without recording it, and any other verdict passes over it.
        const FolderVerdict verdict = wanted_(name);
        if (verdict == FolderVerdict::take)
            found_.append(path);
        if (verdict != FolderVerdict::enter)
            return;
        if (refusedForTesting(path.constData()) || isAncestor(*status))
            return;
        // The path is pushed only once the level exists; otherwise paths_.back() would no longer
        // name the top folder.
        if (folders_.enter(parentFd, name, *status) == 0)
            paths_.push_back(path);
    }

    // A folder mounted inside itself would otherwise be searched without end.
    bool isAncestor(const Posix::Status& status) const
    {
        for (const Posix::FolderStack::Level& level : folders_.levels()) {
            if (Posix::sameFile(level.status, status))
                return true;
        }
        return false;
    }

    // Held by reference, so the function must outlive the search; findFolders runs the search
    // within a single expression.
    const FolderWanted& wanted_;
    Posix::Status root_;
    Posix::FolderStack folders_;
    std::vector<QByteArray> paths_; // of the levels of `folders_`
    QList<QByteArray> found_;
};

} // namespace

QList<QByteArray> findFolders(const QString& root, const FolderWanted& wanted)
{
    return Search(wanted).run(Posix::withoutTrailingSlashes(QFile::encodeName(root)));
}

} // namespace Platform
