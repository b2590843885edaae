#pragma once

#include "engine/disk/LargeFile.h"
#include "engine/disk/DiskIndex.h"
#include "engine/disk/DiskKind.h"
#include "platform/FolderReader.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

template <typename Item> class TaskQueue;

// Measures the whole disk in one parallel pass into a DiskIndex, or lists one folder with the
// sizes of what it holds. Made for one measurement or listing and dropped after it. Blocks its
// caller, which must not be the main thread of a window.
class DiskWalker {
public:
    struct Totals {
        qint64 bytes = 0;
        qint64 files = 0;

        Totals& operator+=(const Totals& other)
        {
            bytes += other.bytes;
            files += other.files;
            return *this;
        }
    };

    // One folder to visit.
    struct Folder {
        std::string path; // as the file system spells it
        QString name; // display name; set only where a node will show it
        DiskKind kind = DiskKind::other; // what the folder's own files count as
        bool large = false; // its big files are collected as large files
        int depth = 0;
        qsizetype parent = -1; // index in the walk's folder list
        quint64 device = 0; // the volume the folder must lie on
        Totals totals;
        QList<FolderNode> files; // file nodes kept for this folder
    };

    // A sub-folder found by reading a folder, known by its name there.
    struct Child {
        std::string name;
        DiskKind kind = DiskKind::other;
        bool large = false;
    };

    // What reading one folder gives back.
    struct Scan {
        Totals own; // the folder's own regular files
        std::vector<Child> children;
        QList<FolderNode> files;
        Platform::FileIdentity identity; // of the folder read
        int fd = -1; // the folder, still open, when that was asked for
    };

    // Totals by kind and extension, large files and refused folders of one part of a walk.
    struct Accum {
        std::array<qint64, 8> kindBytes {};
        std::array<qint64, 8> kindFiles {};
        std::unordered_map<std::string, DiskIndex::Stat> extensions; // UTF-8, "" for none
        QList<LargeFile> large;
        QStringList denied;

        // Adds `other` in: sums by kind and extension, large files and refusals appended.
        void merge(const Accum& other);
    };

    // Multiply-linked files already counted, by device and inode: the same inode number on two
    // volumes is two files.
    class LinkSet {
    public:
        // True the first time a file is offered, false for every later link to it.
        bool insert(const Platform::FileIdentity& file);

    private:
        struct Hash {
            std::size_t operator()(const Platform::FileIdentity& id) const
            {
                return std::hash<quint64>()(id.inode * 0x9E3779B97F4A7C15ULL ^ id.device);
            }
        };
        struct Shard {
            std::mutex lock;
            std::unordered_set<Platform::FileIdentity, Hash> ids;
        };
        std::array<Shard, 16> shards_;
    };

    // A place that a measurement starts from when it exists.
    struct Candidate {
        QString path;
        DiskKind kind = DiskKind::other;
        bool large = false;
    };

    struct Options {
        int threads = 0; // 0: one per processor
        // The measurement's starting places; absent: the standard ones (`candidates`).
        std::optional<std::vector<Candidate>> candidates;
    };

    explicit DiskWalker(bool fullDiskAccess);
    DiskWalker(bool fullDiskAccess, Options options);

    // The whole disk from `seeds()`, with two levels of folders below each root.
    DiskIndex measure();
    // The sub-folders and big files of one folder, largest first, at most 250; empty when the
    // folder cannot be read.
    QList<FolderNode> listing(const QString& path);
    // The roots of a measurement: candidates that exist, in order, less those inside an earlier root.
    std::vector<Folder> seeds() const;

    // The standard starting places, home first.
    static std::vector<Candidate> candidates(const QString& home);

private:
    struct Worker;
    struct DeepTask;
    struct Visit;
    // One unit of work of a walk: a folder of the first levels, or a subtree below them.
    struct Job {
        Visit* visit = nullptr;
        DeepTask* task = nullptr;
    };
    struct Walk {
        QList<FolderNode> nodes; // one per root, in root order
        Accum total;
    };

    // `exclude`: folders that are roots of their own, so no other root enters them.
    Walk run(std::vector<Folder> roots, int treeDepth, const std::unordered_set<std::string>& exclude);
    // One reading of a folder: what it reads and where its findings go.
    struct ScanRequest {
        const Folder& folder; // describes the folder; its own path field is not read
        const std::string& path;
        // With an open parent the folder is opened inside it by its last name, so that its depth
        // is not limited by the length of its path.
        int parentFd = Platform::noFolder;
        Worker& worker;
        QList<LargeFile>& large; // receives the folder's large files
        bool keepFiles = false; // file nodes are kept for the folder
        bool keepOpen = false; // the open folder is handed back in the result
        const std::unordered_set<std::string>& exclude; // roots of their own, not entered
    };
    Scan scan(const ScanRequest& request) const;
    // Reads a folder of the first levels and queues its sub-folders.
    void read(Visit& visit, Worker& worker, TaskQueue<Job>& queue, int treeDepth,
              const std::unordered_set<std::string>& exclude) const;
    // Kind rules. Whether a project marker among the folder's entries makes its own files a
    // developer project's, and whether an entry is such a marker.
    static bool detectsProjects(const Folder& folder);
    static bool marksProject(std::string_view name, bool isFolder);
    // The sub-folders `names` of the folder at `path` (whose own files count as `kind`, and
    // whose big files are collected when `large`) that a walk enters, each with its kind and
    // whether its big files are collected; skipped folders and the roots in `exclude` are left out.
    std::vector<Child> children(const std::string& path, std::vector<std::string>& names, DiskKind kind, bool large,
                                const std::unordered_set<std::string>& exclude) const;
    // Deep-tree descent. Adds the subtree of the task's folder to `task`, handing sub-folders to
    // idle workers through `queue`.
    void deep(DeepTask& task, Worker& worker, TaskQueue<Job>& queue,
              const std::unordered_set<std::string>& exclude) const;

    std::string home_;
    std::unordered_map<std::string, DiskKind> rules_;
    std::unordered_set<std::string> skip_;
    std::size_t longestRule_ = 0; // the longest path of `rules_` and `skip_`
    QStringList skipPaths_;
    std::shared_ptr<LinkSet> seenLinks_;
    int threads_;
    std::vector<Candidate> candidates_;
};
