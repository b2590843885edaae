#include "engine/disk/DiskWalker.h"

#include "engine/common/Background.h"
#include "engine/common/WalkPool.h"
#include "engine/disk/DiskWalkerParts.h"

#include <algorithm>

#include <climits>

namespace {

// Folders a worker holds open on its way down a subtree; one further up is opened again
// through "..". Keeps a walk of any depth within the usual limit of open files.
constexpr std::size_t openLevelLimit = 8;

} // namespace

void DiskWalker::deep(DeepTask& task, Worker& worker, TaskQueue<Job>& queue,
                      const std::unordered_set<std::string>& exclude) const
{
    // The way down, one level per folder being walked: each folder stays open while its
    // sub-folders are read, so every one is opened inside its parent and depth is not limited
    // by the length of a path. Only the last levels are held open; one further up is opened
    // again through ".." when the walk comes back to it, and the way up must lead to the very
    // folder it came from.
    struct Level {
        std::vector<Child> children;
        std::size_t next = 0;
        int fd = Platform::noFolder;
        Platform::FileIdentity identity;
        std::size_t pathLength = 0;
    };
    std::vector<Level> levels;
    std::size_t firstOpen = 0; // levels before it have been closed
    std::string& path = worker.path;
    path = task.folder.path;

    const auto enter = [&](const Folder& folder, int parentFd) {
        Scan result = scan({.folder = folder,
                            .path = path,
                            .parentFd = parentFd,
                            .worker = worker,
                            .large = task.large,
                            .keepOpen = true,
                            .exclude = exclude});
        task.totals += result.own;
        if (result.children.empty()) {
            Platform::closeFolder(result.fd);
            return;
        }
        worker.ancestors.push_back(result.identity);
        levels.push_back({std::move(result.children), 0, result.fd, result.identity, path.size()});
        if (levels.size() - firstOpen > openLevelLimit) {
            Platform::closeFolder(levels[firstOpen].fd);
            levels[firstOpen].fd = Platform::noFolder;
            ++firstOpen;
        }
    };
    const auto leave = [&] {
        Level& top = levels.back();
        if (levels.size() >= 2) {
            Level& above = levels[levels.size() - 2];
            if (above.fd == Platform::noFolder && above.next < above.children.size()) {
                above.fd = Platform::openParentFolder(top.fd, above.identity);
                // Moved while it was walked: the rest of that folder is left out.
                if (above.fd == Platform::noFolder)
                    above.next = above.children.size();
                else
                    firstOpen = levels.size() - 2;
            }
        }
        Platform::closeFolder(top.fd);
        worker.ancestors.pop_back();
        levels.pop_back();
        firstOpen = std::min(firstOpen, levels.size());
    };

    enter(task.folder, Platform::noFolder);
    while (!levels.empty()) {
        // A program that is ending wants no figures: the walk gives up where it is.
        if (Background::stopping()) {
            for (const Level& level : levels)
                Platform::closeFolder(level.fd);
            return;
        }
        Level& top = levels.back();
        if (top.next == top.children.size()) {
            leave();
            continue;
        }
        const Child& child = top.children[top.next++];
        path.resize(top.pathLength);
        if (path != "/")
            path += '/';
        path += child.name;
        Folder folder;
        folder.kind = child.kind;
        folder.large = child.large;
        folder.depth = task.folder.depth + static_cast<int>(levels.size());
        folder.device = task.folder.device;
        // Another worker opens a handed-over folder by its path, which must be short enough.
        if (queue.hungry() && path.size() < PATH_MAX) {
            auto split = std::make_unique<DeepTask>();
            folder.path = path;
            split->folder = std::move(folder);
            split->ancestors = worker.ancestors;
            Job job;
            job.task = split.get();
            task.splits.push_back({task.large.size(), std::move(split)});
            queue.push(job);
        } else {
            enter(folder, top.fd);
        }
    }
}
