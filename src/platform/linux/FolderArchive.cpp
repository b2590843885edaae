/*
 * Packs a folder into a new zip and computes a fingerprint of its tree from paths and file facts,
 * without hashing file contents. readTree does the walk for both: zipFolder has it list the
 * entries too, while folderFingerprint needs just the hash. The zip is opened only after a walk
 * that met no failure. File data is read late, when zip_close calls back into FileSource, so the
 * tree's folder descriptor, its held entries and the ReadFailure must live until the archive is
 * closed or discarded.
 */
#include "platform/FolderArchive.h"

#include "platform/FolderEntries.h"
#include "platform/ReadOnlyFile.h"
#include "platform/linux/Posix.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <zip.h>

namespace Platform {

namespace {

// An entry as the walk reads it, a link not followed.
struct Facts {
    Posix::Status status;
    qint64 length = 0;
    struct statx_timestamp modified {};
    // The inode's change time moves on even when a program sets the modification time back, so the
    // fingerprint still notices such an edit.
    struct statx_timestamp changed {};
};

std::optional<Facts> factsAt(int folderFd, const char* name)
{
    struct statx info;
    // An empty name means the folder behind folderFd itself, which readTree needs when the folder
    // is "/" and has no name below its parent.
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (name[0] == '\0' ? AT_EMPTY_PATH : 0);
    if (statx(folderFd, name, flags, STATX_BASIC_STATS | STATX_MNT_ID, &info) != 0)
        return std::nullopt;
    Facts facts;
    facts.status.mode = info.stx_mode;
    facts.status.device = makedev(info.stx_dev_major, info.stx_dev_minor);
    facts.status.inode = info.stx_ino;
    facts.status.blocks = info.stx_blocks;
    facts.status.links = info.stx_nlink;
    // The mount id is copied only if the kernel filled it in; otherwise the status keeps its
    // default.
    if (info.stx_mask & STATX_MNT_ID)
        facts.status.mount = info.stx_mnt_id;
    facts.length = qint64(info.stx_size);
    facts.modified = info.stx_mtime;
    facts.changed = info.stx_ctime;
    return facts;
}

// One entry the zip holds.
struct Held {
    QByteArray below; // its path below the folder ("" for the folder itself)
    mode_t mode = 0;
    qint64 modifiedSeconds = 0;
    // Empty except for links. The zip source points into these bytes without copying them, so an
    // entry must not change before the zip is closed.
    QByteArray linkTarget;
    qint64 length = 0; // of a file, as the walk found it: what the archive stores of it
};

// What one walk of the folder read.
struct Tree {
    enum class State { read, changed, unreadable };
    State state = State::read;
    std::vector<Held> held; // only when asked for
    QByteArray firstUnreadable;
    int unreadable = 0;
    bool holdsLeftOut = false;
    QByteArray fingerprint;
    int folderFd = -1; // the folder itself, open while the tree lives

    Tree() = default;
    // A copy would close the same descriptor a second time.
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    ~Tree()
    {
        if (folderFd >= 0)
            ::close(folderFd);
    }

    // Records a failure without stopping the walk, so the caller can name the first path and say
    // how many more there were.
    void cannotRead(const QByteArray& path)
    {
        if (unreadable++ == 0)
            firstUnreadable = path;
        state = State::unreadable;
    }
};

template<typename T>
void feed(QCryptographicHash& hash, T value)
{
    // Hashes the value's bytes as they lie in memory, so fingerprints compare only between builds
    // with the same byte order and type sizes.
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&value), sizeof value));
}

void fingerprintEntry(QCryptographicHash& hash, const QByteArray& below, const Facts& facts,
                      const QByteArray& linkTarget)
{
    // The path and the link target vary in length, so each ends in a NUL, which neither can
    // contain. Without it, bytes could shift from one field to the next and two different trees
    // could feed the same stream. The numbers between them have fixed sizes and need no separator.
    hash.addData(below);
    hash.addData(QByteArrayView("\0", 1));
    feed(hash, quint32(facts.status.mode));
    feed(hash, facts.status.device);
    feed(hash, facts.status.inode);
    feed(hash, facts.length);
    feed(hash, facts.modified.tv_sec);
    feed(hash, facts.modified.tv_nsec);
    feed(hash, facts.changed.tv_sec);
    feed(hash, facts.changed.tv_nsec);
    hash.addData(linkTarget);
    hash.addData(QByteArrayView("\0", 1));
}

std::optional<QByteArray> linkTargetAt(int folderFd, const char* name, qint64 length)
{
    // readlinkat cuts a long target silently, so the buffer has one byte to spare. With a length
    // of 5 it holds 6: 5 bytes read are the whole target, while 6 mean that it grew since the walk
    // looked, and it is refused.
    QByteArray target(std::max<qint64>(length, 0) + 1, Qt::Uninitialized);
    const ssize_t got = ::readlinkat(folderFd, name, target.data(), size_t(target.size()));
    if (got < 0 || got >= target.size())
        return std::nullopt;
    target.resize(got);
    return target;
}

// Compares with the folders open on the current path only, so a folder seen earlier on another
// branch does not match.
bool isAncestor(const Posix::FolderStack& folders, const Posix::Status& status)
{
    const auto& levels = folders.levels();
    return std::any_of(levels.begin(), levels.end(),
                       [&](const Posix::FolderStack::Level& level) { return Posix::sameFile(level.status, status); });
}

// The kernel lists names in no fixed order. Sorting by bytes gives an unchanged folder the same
// hash on each walk.
void sortByName(Posix::FolderStack::Level& level)
{
    std::sort(level.entries.begin(), level.entries.end(),
              [](const Posix::Name& a, const Posix::Name& b) { return a.bytes < b.bytes; });
}

// Walks the folder in name order, entries below a folder after it, taking the fingerprint. With
// `list` it also lists the entries to put into a zip and opens each file once, so that one that
// cannot be read is found before anything is written.
void readTree(Tree& tree, const QByteArray& folder, const FileIdentity& expected, const LeftOut& leftOut, bool list)
{
    const qsizetype slash = folder.lastIndexOf('/');
    // Splits off the last component so the folder can be checked and entered relative to its
    // parent: "/home/a" gives "/home" and "a", "/a" gives "/" and "a", and a bare "a" gives "."
    // and "a".
    const QByteArray parent = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : folder.left(slash);
    const QByteArray name = slash < 0 ? folder : folder.mid(slash + 1);
    const int parentFd = ::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) {
        // A path that no longer leads to a folder counts as a change; other errors, such as a
        // refused permission, count as unreadable.
        if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP)
            tree.state = Tree::State::changed;
        else
            tree.cannotRead(folder);
        return;
    }
    // The path must still lead to the very folder the caller meant. Another folder put in its
    // place has a different device or inode and ends the walk as changed.
    const std::optional<Facts> top = factsAt(parentFd, name.constData());
    if (!top || !S_ISDIR(top->status.mode) || top->status.device != expected.device
        || top->status.inode != expected.inode) {
        ::close(parentFd);
        tree.state = Tree::State::changed;
        return;
    }
    Posix::FolderStack folders;
    const int opened = folders.enter(parentFd, name, top->status);
    ::close(parentFd);
    if (opened == EAGAIN || opened == ELOOP || opened == ENOENT) {
        tree.state = Tree::State::changed;
        return;
    }
    if (opened != 0 || folders.top().error || refusedForTesting(folder.constData())) {
        tree.cannotRead(folder);
        return;
    }
    // A descriptor of the tree's own, because the walk leaves the top level before the zip reads
    // any file through it.
    tree.folderFd = ::fcntl(folders.top().fd, F_DUPFD_CLOEXEC, 0);
    sortByName(folders.top());

    QCryptographicHash hash(QCryptographicHash::Sha256);
    fingerprintEntry(hash, {}, *top, {});
    if (list)
        tree.held.push_back({{}, top->status.mode, top->modified.tv_sec, {}});
    // Runs in step with the folder stack, holding the path of each open level: pushed after a
    // successful enter, popped after leave. If the two got out of step, entries would be filed
    // under the wrong folder.
    std::vector<QByteArray> below {QByteArray()};
    while (!folders.isEmpty()) {
        Posix::FolderStack::Level& level = folders.top();
        if (level.next == level.entries.size()) {
            // The way back up failed, so the remaining entries cannot be reached reliably and the
            // walk ends as unreadable.
            if (!folders.leave()) {
                tree.cannotRead(folder);
                break;
            }
            below.pop_back();
            continue;
        }
        // The descriptor and the name are copied out, since entering a folder below adds a level
        // to the stack that `level` refers into.
        const int fd = level.fd;
        // The position advances before anything can skip the entry, so a `continue` never meets
        // the same one again.
        const QByteArray entry = level.entries.at(level.next++).bytes;
        // Entries of the top folder have no prefix: "a" stays "a", and "b" inside it becomes
        // "a/b".
        const QByteArray path = below.back().isEmpty() ? entry : below.back() + '/' + entry;
        const QByteArray full = folder + '/' + path;
        const std::optional<Facts> facts = factsAt(fd, entry.constData());
        if (!facts) {
            // Gone since the folder was listed: not part of the tree any more.
            if (errno != ENOENT)
                tree.cannotRead(full);
            continue;
        }
        const mode_t mode = facts->status.mode;
        if (S_ISDIR(mode)) {
            // Matched by device and inode, not by name. Nothing inside the left-out folder reaches
            // the list or the fingerprint, and the caller learns that it was there.
            if (leftOut && facts->status.device == leftOut->device && facts->status.inode == leftOut->inode) {
                tree.holdsLeftOut = true;
                continue;
            }
            // A folder mounted inside itself would otherwise be walked without end.
            if (isAncestor(folders, facts->status))
                continue;
            if (refusedForTesting(full.constData()) || folders.enter(fd, entry, facts->status) != 0) {
                tree.cannotRead(full);
                continue;
            }
            // An error on the new level marks the tree unreadable, but the entries the level does
            // hold are still walked, so later failures are counted too.
            if (folders.top().error)
                tree.cannotRead(full);
            sortByName(folders.top());
            below.push_back(path);
            fingerprintEntry(hash, path, *facts, {});
            if (list)
                tree.held.push_back({path, mode, facts->modified.tv_sec, {}});
        } else if (S_ISREG(mode)) {
            if (list) {
                // O_NONBLOCK keeps the open from hanging if the file was swapped for a FIFO after
                // its facts were read. Without `list` no file is opened, so an unreadable file
                // does not stop a plain fingerprint.
                const int file = unreadableForTesting(QFile::decodeName(full))
                    ? -1
                    : ::openat(fd, entry.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                if (file < 0) {
                    tree.cannotRead(full);
                    continue;
                }
                ::close(file);
                tree.held.push_back({path, mode, facts->modified.tv_sec, {}, facts->length});
            }
            fingerprintEntry(hash, path, *facts, {});
        } else if (S_ISLNK(mode)) {
            const std::optional<QByteArray> target = linkTargetAt(fd, entry.constData(), facts->length);
            if (!target) {
                tree.cannotRead(full);
                continue;
            }
            fingerprintEntry(hash, path, *facts, *target);
            if (list)
                tree.held.push_back({path, mode, facts->modified.tv_sec, *target});
        }
    }
    // Set even after failures, so callers look at the state before they use it.
    tree.fingerprint = hash.result();
}

// The first file that could not be read while the zip was written, and why.
struct ReadFailure {
    // Empty as long as nothing has failed, which is how both fail and zipFolder test it.
    QByteArray path;
    int error = 0;
};

// A file's data for the zip, read when the library asks for it: opened from the zipped folder
// one folder at a time without following a link, so a file swapped for a link since the walk
// is never read through it.
class FileSource {
public:
    // The descriptor and the failure record are borrowed and must outlive the source. The object
    // itself belongs to libzip, which ends it through ZIP_SOURCE_FREE.
    FileSource(int folderFd, QByteArray below, qint64 length, QByteArray full, ReadFailure& failure)
        : folderFd_(folderFd)
        , below_(std::move(below))
        , full_(std::move(full))
        , failure_(failure)
        , size_(length)
    {
        zip_error_init(&error_);
    }
    ~FileSource()
    {
        closeFile();
        zip_error_fini(&error_);
    }

    static zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        return static_cast<FileSource*>(state)->handle(data, length, command);
    }

private:
    zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_STAT: {
            // The length the walk found, without opening the file again; its time is set on
            // the entry.
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            stat->valid = ZIP_STAT_SIZE;
            stat->size = zip_uint64_t(size_);
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_OPEN:
            // Reading starts over with each open, so the library may open the source more than
            // once.
            done_ = 0;
            return openFile() < 0 ? fail(errno) : 0;
        case ZIP_SOURCE_READ: {
            // Exactly the length given when asked: a file still growing is cut there.
            const size_t wanted = size_t(std::min<qint64>(qint64(length), size_ - done_));
            if (wanted == 0)
                return 0;
            ssize_t got;
            do
                got = ::read(fd_, data, wanted);
            while (got < 0 && errno == EINTR);
            if (got < 0)
                return fail(errno);
            if (got == 0)
                return fail(EIO); // shorter than it was a moment ago
            done_ += got;
            return got;
        }
        case ZIP_SOURCE_CLOSE:
            closeFile();
            return 0;
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error_, data, length);
        case ZIP_SOURCE_FREE:
            delete this;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // Seeking is not offered, so the library reads from front to back. The -1 ends the
            // argument list.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    // For "a/b/c" it opens "a", then "b" from there, then the file "c". O_NOFOLLOW guards just the
    // last component of a path, so going one component at a time is what covers the folders as
    // well.
    int openFile()
    {
        closeFile();
        const QList<QByteArray> components = below_.split('/');
        int at = folderFd_;
        for (qsizetype i = 0; i + 1 < components.size(); ++i) {
            const int next = ::openat(at, components.at(i).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // Saved because close may overwrite errno, which the caller reports.
            const int error = errno;
            // Each intermediate folder is closed once the next is open, but never folderFd_, which
            // belongs to the tree.
            if (at != folderFd_)
                ::close(at);
            if (next < 0) {
                errno = error;
                return -1;
            }
            at = next;
        }
        fd_ = ::openat(at, components.last().constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        const int error = errno;
        if (at != folderFd_)
            ::close(at);
        struct stat info;
        // The name may have come to mean something else since the walk, so the opened file itself
        // is asked for its kind.
        if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
            closeFile();
            errno = EINVAL;
            return -1;
        }
        errno = error;
        return fd_;
    }

    void closeFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    // Keeps the first failure for zipFolder and hands the error to libzip, which fetches it
    // through ZIP_SOURCE_ERROR.
    zip_int64_t fail(int error)
    {
        if (failure_.path.isEmpty())
            failure_ = {full_, error};
        zip_error_set(&error_, ZIP_ER_READ, error);
        return -1;
    }

    int folderFd_;
    QByteArray below_;
    QByteArray full_;
    ReadFailure& failure_;
    qint64 size_;
    zip_error_t error_;
    int fd_ = -1;
    qint64 done_ = 0;
};

// Adds one entry; its index, or -1.
zip_int64_t addEntry(zip_t* zip, const Held& held, const QByteArray& name, int folderFd, const QByteArray& full,
                     ReadFailure& failure)
{
    // Names that are text are flagged as UTF-8; other bytes are stored as they are, unflagged.
    const zip_flags_t encoding = decodeFileName(name) ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_GUESS;
    // The Unix mode sits in the upper 16 bits: a file of mode 0100644 (0x81A4) gives 0x81A40000,
    // and a folder of mode 040755 gives 0x41ED0010 with the bit added below.
    zip_uint32_t attributes = zip_uint32_t(held.mode) << 16;
    zip_int64_t index = -1;
    if (S_ISDIR(held.mode)) {
        index = zip_dir_add(zip, name.constData(), encoding);
        attributes |= 0x10; // the MS-DOS folder bit, for readers that look only there
    } else {
        zip_source_t* source = S_ISLNK(held.mode)
            ? zip_source_buffer(zip, held.linkTarget.constData(), zip_uint64_t(held.linkTarget.size()), 0)
            : zip_source_function(zip, &FileSource::callback, new FileSource(folderFd, held.below, held.length, full, failure));
        if (!source)
            return -1;
        index = zip_file_add(zip, name.constData(), source, encoding);
        if (index < 0) {
            // A successful add passes the source to the archive; after a failed one it is still
            // ours to free.
            zip_source_free(source);
            return -1;
        }
        if (S_ISLNK(held.mode) && zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0) != 0)
            return -1;
    }
    if (index < 0
        || zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, attributes) != 0
        || zip_file_set_mtime(zip, zip_uint64_t(index), time_t(held.modifiedSeconds), 0) != 0)
        return -1;
    return index;
}

} // namespace

FolderZip zipFolder(const QString& folder, const FileIdentity& expected, const QString& zipPath,
                    const LeftOut& leftOut)
{
    const QByteArray path = Posix::withoutTrailingSlashes(QFile::encodeName(folder));
    Tree tree;
    // The walk comes first, so a folder that changed or cannot be read leaves no zip behind.
    readTree(tree, path, expected, leftOut, true);
    FolderZip result;
    result.holdsLeftOut = tree.holdsLeftOut;
    if (tree.state == Tree::State::changed) {
        result.result = FolderZip::Result::changed;
        return result;
    }
    if (tree.state == Tree::State::unreadable) {
        result.result = FolderZip::Result::unreadable;
        result.firstUnreadable = tree.firstUnreadable;
        // The first path is named on its own: 3 failures give 2 more.
        result.moreUnreadable = tree.unreadable - 1;
        return result;
    }

    int openError = 0;
    // ZIP_EXCL makes the open fail when the file already exists, so nothing is overwritten.
    zip_t* zip = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_EXCL, &openError);
    if (!zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, openError);
        result.error = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        return result;
    }
    const QByteArray top = path.mid(path.lastIndexOf('/') + 1);
    ReadFailure failure;
    for (const Held& held : tree.held) {
        // Entries carry the folder's own name in front, so unpacking "/home/a" yields one folder
        // "a".
        const QByteArray name = held.below.isEmpty() ? top : top + '/' + held.below;
        const QByteArray full = held.below.isEmpty() ? path : path + '/' + held.below;
        if (addEntry(zip, held, name, tree.folderFd, full, failure) < 0) {
            result.error = QString::fromLocal8Bit(zip_strerror(zip));
            zip_discard(zip);
            return result;
        }
    }
    // The files are read and the archive is written here. A failed close leaves the handle alive,
    // so its message is taken before zip_discard frees it.
    if (zip_close(zip) != 0) {
        result.error = QString::fromLocal8Bit(zip_strerror(zip));
        zip_discard(zip);
        // A source that failed to read gives the path to blame; without one the trouble lay in the
        // zip itself, and only the error text is returned.
        if (!failure.path.isEmpty()) {
            result.result = FolderZip::Result::unreadable;
            result.firstUnreadable = failure.path;
        }
        return result;
    }
    result.result = FolderZip::Result::written;
    // Computed the same way as in folderFingerprint, so the caller can compare the two to see
    // whether the tree changed since this walk.
    result.fingerprint = tree.fingerprint;
    return result;
}

std::optional<QByteArray> folderFingerprint(const QString& folder, const FileIdentity& expected,
                                            const LeftOut& leftOut)
{
    Tree tree;
    readTree(tree, Posix::withoutTrailingSlashes(QFile::encodeName(folder)), expected, leftOut, false);
    // A changed folder and an unreadable one both give no fingerprint, since a partial hash would
    // compare as a different tree.
    if (tree.state != Tree::State::read)
        return std::nullopt;
    return tree.fingerprint;
}

} // namespace Platform
