#include "engine/disk/DiskWalker.h"

#include "engine/common/Background.h"
#include "engine/common/PathDisplay.h"
#include "engine/common/WalkPool.h"
#include "engine/disk/DiskWalkerParts.h"
#include "platform/FolderEntries.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <string_view>

using namespace DiskWalkerParts;

namespace {

constexpr qint64 largeFileMinimum = 100'000'000; // more than 99,999,999 bytes
constexpr qint64 fileNodeMinimum = 1'000'000;
constexpr qsizetype childLimit = 250;
constexpr int breadthFirstLevels = 4;

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A version after a shared library's name is no type of its own: libfoo.so.13 and
// libfoo.so.1.2.3 are "so"; any other name ending in digits after its last dot has none.
void versionedExtensionOf(std::string_view name, std::string& key)
{
    for (;;) {
        const std::size_t dot = name.rfind('.');
        if (dot == std::string_view::npos || dot == 0)
            return;
        const std::string_view part = name.substr(dot + 1);
        if (!allDigits(part)) {
            if (part.size() == 2 && (part[0] | 0x20) == 's' && (part[1] | 0x20) == 'o')
                key = "so";
            return;
        }
        name = name.substr(0, dot);
    }
}

// The lower-case extension of a file name into `key`: "" when there is no dot, the only dot
// starts the name, nothing follows it, more than 12 bytes follow it, or only digits do.
void extensionOf(std::string_view name, std::string& key)
{
    key.clear();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return;
    const std::string_view extension = name.substr(dot + 1);
    if (allDigits(extension)) {
        versionedExtensionOf(name.substr(0, dot), key);
        return;
    }
    if (extension.empty() || extension.size() > 12)
        return;
    bool ascii = true;
    for (char c : extension) {
        if (static_cast<unsigned char>(c) >= 0x80)
            ascii = false;
        key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (!ascii)
        key = QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size())).toLower().toStdString();
}

quint64 deviceOf(const QString& path)
{
    const std::optional<Platform::FileIdentity> identity = Platform::folderIdentity(path);
    return identity ? identity->device : 0;
}

bool byBytesDescending(const FolderNode& a, const FolderNode& b)
{
    return a.bytes > b.bytes;
}

} // namespace

std::string DiskWalkerParts::encoded(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString DiskWalkerParts::decoded(std::string_view bytes)
{
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string DiskWalkerParts::joined(const std::string& base, std::string_view name)
{
    std::string path;
    path.reserve(base.size() + 1 + name.size());
    path += base;
    if (base != "/")
        path += '/';
    path += name;
    return path;
}

void DiskWalker::Accum::merge(const Accum& other)
{
    for (std::size_t kind = 0; kind < kindBytes.size(); ++kind) {
        kindBytes[kind] += other.kindBytes[kind];
        kindFiles[kind] += other.kindFiles[kind];
    }
    for (const auto& [extension, stat] : other.extensions)
        extensions[extension] += stat;
    large.append(other.large);
    denied.append(other.denied);
}

bool DiskWalker::LinkSet::insert(const Platform::FileIdentity& file)
{
    Shard& shard = shards_[Hash()(file) % shards_.size()];
    std::lock_guard guard(shard.lock);
    return shard.ids.insert(file).second;
}

std::vector<DiskWalker::Folder> DiskWalker::seeds() const
{
    const QString home = decoded(home_);
    std::vector<Folder> roots;
    for (const Candidate& candidate : candidates_) {
        if (!QFileInfo::exists(candidate.path))
            continue;
        const std::string path = encoded(candidate.path);
        // A root inside an earlier one would be counted twice (a home of "/", for one).
        const bool nested = std::any_of(roots.begin(), roots.end(), [&](const Folder& root) {
            return path == root.path || path.starts_with(root.path == "/" ? root.path : root.path + '/');
        });
        if (nested)
            continue;
        Folder root;
        root.path = path;
        root.name = candidate.path == home ? QStringLiteral("~") : Engine::displayPath(candidate.path);
        root.kind = candidate.kind;
        root.large = candidate.large;
        root.device = deviceOf(candidate.path);
        roots.push_back(std::move(root));
    }
    return roots;
}

DiskWalker::Scan DiskWalker::scan(const ScanRequest& request) const
{
    const Folder& folder = request.folder;
    const std::string& path = request.path;
    Worker& worker = request.worker;
    Scan result;
    Platform::FolderReader& reader = worker.reader;
    Accum& accum = worker.accum;
    // A root is opened through a link at its end: it is a place the walk was asked to measure
    // (a home folder may well be a link). Nothing below a root ever is.
    const Platform::FolderReader::Opened opened = request.parentFd == Platform::noFolder
        ? reader.open(path.c_str(), folder.depth == 0)
        : reader.openAt(request.parentFd, path.c_str() + path.rfind('/') + 1, path.c_str());
    switch (opened) {
    case Platform::FolderReader::Opened::refused:
        accum.denied.append(decoded(path));
        return result;
    case Platform::FolderReader::Opened::failed:
        return result;
    case Platform::FolderReader::Opened::yes:
        break;
    }
    // Another volume is not entered; neither is a folder that is its own ancestor (a bind
    // mount of a folder inside itself keeps the device number and would never end).
    const std::optional<Platform::FileIdentity> identity = reader.identity();
    if (!identity || identity->device != folder.device
        || std::find(worker.ancestors.begin(), worker.ancestors.end(), *identity) != worker.ancestors.end()) {
        reader.close();
        return result;
    }
    result.identity = *identity;

    const bool detectProject = detectsProjects(folder);
    bool project = false;
    std::vector<std::string> subfolders;
    Platform::FolderReader::Entry entry;
    while (reader.next(entry)) {
        const std::string_view name = entry.name;
        if (entry.isFolder) {
            subfolders.emplace_back(name);
            if (detectProject && !project)
                project = marksProject(name, true);
            continue;
        }
        qint64 size = entry.allocatedBytes;
        // Every link counts as a file, but the bytes count once, at whichever link comes first.
        if (entry.links >= 2 && !seenLinks_->insert(entry.identity))
            size = 0;
        result.own.bytes += size;
        result.own.files += 1;

        extensionOf(name, worker.extension);
        if (!worker.lastStat || worker.extension != worker.lastExtension) {
            worker.lastStat = &accum.extensions[worker.extension];
            worker.lastExtension = worker.extension;
        }
        worker.lastStat->bytes += size;
        worker.lastStat->files += 1;

        if (detectProject && !project)
            project = marksProject(name, false);
        // Files always join with "/", also below the root folder.
        const auto filePath = [&] { return decoded(path + '/' + std::string(name)); };
        // A path that is not valid UTF-8 has no exact text form: acting on a guessed spelling
        // could move another file. Its bytes count like any other, but it is never listed.
        if (folder.large && size >= largeFileMinimum) {
            if (const auto exact = Platform::decodeFileName(path + '/' + std::string(name)))
                request.large.append(
                    LargeFile {*exact, size, QDateTime::fromSecsSinceEpoch(entry.modifiedSeconds, Qt::UTC)});
        }
        if (request.keepFiles && size >= fileNodeMinimum)
            result.files.append(FolderNode {filePath(), decoded(name), size, 1, false, std::nullopt});
    }
    if (request.keepOpen)
        result.fd = reader.release();
    else
        reader.close();

    const DiskKind effective = project ? DiskKind::developer : folder.kind;
    accum.kindBytes[toRaw(effective)] += result.own.bytes;
    accum.kindFiles[toRaw(effective)] += result.own.files;

    result.children = children(path, subfolders, effective, folder.large, request.exclude);
    return result;
}

void DiskWalker::read(Visit& visit, Worker& worker, TaskQueue<Job>& queue, int treeDepth,
                      const std::unordered_set<std::string>& exclude) const
{
    worker.ancestors = visit.ancestors;
    const bool keepFiles = visit.folder.depth < treeDepth;
    Scan result = scan({.folder = visit.folder,
                        .path = visit.folder.path,
                        .worker = worker,
                        .large = visit.large,
                        .keepFiles = keepFiles,
                        .exclude = exclude});
    visit.folder.totals = result.own;
    visit.folder.files = std::move(result.files);
    std::vector<Platform::FileIdentity> chain = visit.ancestors;
    chain.push_back(result.identity);
    for (Child& found : result.children) {
        auto child = std::make_unique<Visit>();
        child->folder.path = joined(visit.folder.path, found.name);
        if (keepFiles)
            child->folder.name = decoded(found.name);
        child->folder.kind = found.kind;
        child->folder.large = found.large;
        child->folder.depth = visit.folder.depth + 1;
        child->folder.device = visit.folder.device;
        Job job;
        if (child->folder.depth < breadthFirstLevels) {
            child->ancestors = chain;
            job.visit = child.get();
        } else {
            child->deep = std::make_unique<DeepTask>();
            child->deep->folder = child->folder;
            child->deep->ancestors = chain;
            job.task = child->deep.get();
        }
        visit.children.push_back(std::move(child));
        queue.push(job);
    }
}

DiskWalker::Walk DiskWalker::run(std::vector<Folder> roots, int treeDepth,
                                 const std::unordered_set<std::string>& exclude)
{
    // Every folder of the first levels is read as soon as its parent has been, whatever level
    // the other workers are at; the folder list is put in level order afterwards, so the
    // results are those of reading one level after the other.
    TaskQueue<Job> queue;
    std::vector<std::unique_ptr<Visit>> visits;
    for (Folder& root : roots) {
        visits.push_back(std::make_unique<Visit>());
        visits.back()->folder = std::move(root);
        Job job;
        job.visit = visits.back().get();
        queue.push(job);
    }
    WalkPool pool(threads_);
    std::vector<Worker> workers(pool.size());
    pool.runOnAll([&](int w) {
        while (const std::optional<Job> job = queue.take()) {
            if (Background::stopping()) {
                queue.finished();
                continue;
            }
            if (job->visit) {
                read(*job->visit, workers[w], queue, treeDepth, exclude);
            } else {
                workers[w].ancestors = job->task->ancestors;
                deep(*job->task, workers[w], queue, exclude);
            }
            queue.finished();
        }
    });

    Walk walk;
    std::vector<Visit*> order;
    std::vector<qsizetype> parents;
    for (const auto& root : visits) {
        order.push_back(root.get());
        parents.push_back(-1);
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (const auto& child : order[i]->children) {
            order.push_back(child.get());
            parents.push_back(static_cast<qsizetype>(i));
        }
    }
    // Large files in the order the levels were read: each kept folder's own, then each deep
    // subtree's in depth-first order.
    std::vector<Folder> folders;
    folders.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        Visit& visit = *order[i];
        if (visit.deep)
            visit.folder.totals = visit.deep->collect(walk.total.large);
        else
            walk.total.large.append(visit.large);
        visit.folder.parent = parents[i];
        folders.push_back(std::move(visit.folder));
    }
    visits.clear();
    // The workers' own accumulators hold sums and refusals only: no order to keep.
    for (const Worker& worker : workers)
        walk.total.merge(worker.accum);

    // Every folder stands after its parent, so going backwards completes each total before it
    // is added upwards.
    std::vector<std::vector<qsizetype>> childIndices(folders.size());
    for (qsizetype index = static_cast<qsizetype>(folders.size()) - 1; index >= 0; --index) {
        const Folder& folder = folders[index];
        if (folder.parent == -1)
            continue;
        folders[folder.parent].totals += folder.totals;
        if (folder.depth <= treeDepth)
            childIndices[folder.parent].push_back(index);
    }
    const std::function<FolderNode(qsizetype)> node = [&](qsizetype index) {
        const Folder& folder = folders[index];
        FolderNode result {decoded(folder.path), folder.name, folder.totals.bytes,
                           folder.totals.files,  true,        std::nullopt};
        if (folder.depth < treeDepth) {
            QList<FolderNode> children;
            for (qsizetype child : childIndices[index])
                children.append(node(child));
            children.append(folder.files);
            std::stable_sort(children.begin(), children.end(), byBytesDescending);
            if (children.size() > childLimit)
                children.resize(childLimit);
            result.children = std::move(children);
        }
        return result;
    };
    for (qsizetype root = 0; root < static_cast<qsizetype>(roots.size()); ++root)
        walk.nodes.append(node(root));
    return walk;
}

DiskIndex DiskWalker::measure()
{
    QElapsedTimer timer;
    timer.start();
    DiskIndex index;
    std::vector<Folder> roots = seeds();
    std::unordered_set<std::string> rootPaths;
    for (const Folder& root : roots)
        rootPaths.insert(root.path);
    Walk walk = run(std::move(roots), 2, rootPaths);

    index.roots = std::move(walk.nodes);
    std::stable_sort(index.roots.begin(), index.roots.end(), byBytesDescending);
    for (std::size_t kind = 0; kind < index.kinds.size(); ++kind)
        index.kinds[kind] = {walk.total.kindBytes[kind], walk.total.kindFiles[kind]};

    // Names that are not valid UTF-8 may meet under one text; their figures add up.
    QHash<QString, DiskIndex::Stat> byName;
    for (const auto& [extension, stat] : walk.total.extensions)
        byName[QString::fromStdString(extension)] += stat;
    std::vector<DiskIndex::ExtensionStat> extensions;
    extensions.reserve(byName.size());
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
        index.groups[toRaw(FileGroups::group(it.key()))] += it.value();
        extensions.push_back({it.key(), it.value()});
    }
    // Ties go by name, so the same disk always keeps the same extensions.
    std::sort(extensions.begin(), extensions.end(), [](const auto& a, const auto& b) {
        return a.stat.bytes != b.stat.bytes ? a.stat.bytes > b.stat.bytes : a.name < b.name;
    });
    extensions.resize(std::min<std::size_t>(extensions.size(), DiskIndex::extensionLimit));
    for (const auto& [name, stat] : extensions)
        index.extensions.insert(name, stat);

    index.largeFiles = std::move(walk.total.large);
    std::stable_sort(index.largeFiles.begin(), index.largeFiles.end(),
                     [](const LargeFile& a, const LargeFile& b) { return a.bytes > b.bytes; });
    index.denied = std::move(walk.total.denied);
    index.denied.sort();
    for (const QString& path : skipPaths_) {
        if (QFileInfo::exists(path))
            index.skipped.append(path);
    }
    index.skipped.sort();
    index.date = QDateTime::currentDateTimeUtc();
    index.duration = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    return index;
}

QList<FolderNode> DiskWalker::listing(const QString& path)
{
    Folder root;
    root.path = encoded(path);
    root.name = QFileInfo(path).fileName();
    root.device = deviceOf(path);
    Walk walk = run({std::move(root)}, 1, {});
    return walk.nodes.value(0).children.value_or(QList<FolderNode>());
}
