#pragma once

#include "engine/disk/DiskWalker.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What the walk, its deep-tree descent and its kind rules share inside the disk walker.
namespace DiskWalkerParts {

// A path as the file system spells it, and back (bytes that are not UTF-8 kept as Qt keeps them).
std::string encoded(const QString& path);
QString decoded(std::string_view bytes);
// `base` + "/" + `name`, without doubling the slash of the root folder.
std::string joined(const std::string& base, std::string_view name);

} // namespace DiskWalkerParts

// What each thread of a walk keeps for itself: no other thread touches it while the walk runs.
struct DiskWalker::Worker {
    Platform::FolderReader reader;
    Accum accum;
    // Identities of the folders above the one being read, to notice a folder that contains itself.
    std::vector<Platform::FileIdentity> ancestors;
    std::string path; // the folder being walked below the first levels
    std::string extension;
    std::string lastExtension;
    DiskIndex::Stat* lastStat = nullptr;
};

// One subtree below the breadth-first levels. A worker walks it depth first and hands a
// sub-folder over as a task of its own while another worker is idle; the hand-over points are
// kept so the results can be put back in the order of a walk on one thread.
struct DiskWalker::DeepTask {
    Folder folder;
    std::vector<Platform::FileIdentity> ancestors;
    Totals totals;
    QList<LargeFile> large;
    struct Split {
        qsizetype largeBefore; // large files of this task found before the hand-over
        std::unique_ptr<DeepTask> task;
    };
    std::vector<Split> splits;

    // The subtree's totals, and its large files in depth-first order, appended to `into`.
    Totals collect(QList<LargeFile>& into) const
    {
        Totals sum = totals;
        qsizetype from = 0;
        for (const Split& split : splits) {
            into.append(large.mid(from, split.largeBefore - from));
            from = split.largeBefore;
            sum += split.task->collect(into);
        }
        into.append(large.mid(from));
        return sum;
    }
};

// A folder of the first levels, kept with what was read from it until the walk is put together.
struct DiskWalker::Visit {
    Folder folder;
    std::vector<Platform::FileIdentity> ancestors;
    QList<LargeFile> large;
    std::vector<std::unique_ptr<Visit>> children; // in listing order
    std::unique_ptr<DeepTask> deep; // for a folder just below the first levels
};
