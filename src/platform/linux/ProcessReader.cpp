/*
 * Reads process details from the proc folder, each file addressed as "PID/name" relative to the
 * shared descriptor from SystemFiles::procFolder(). A caller takes the numbers from ids() and asks
 * for each detail separately. A process can end between any two of these calls, so every reader
 * treats a failed open or read as an ordinary result: an empty optional or an empty list. Because
 * a number can be reused, startTicks from stat() is what tells two processes with the same pid
 * apart. CPU times stay in clock ticks until nanoseconds() converts them.
 */
#include "platform/ProcessReader.h"
#include "platform/linux/Posix.h"
#include "platform/linux/SystemFiles.h"
#include "platform/linux/TextFields.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace Platform::ProcessReader {

namespace {

// PF_KTHREAD of the task flags.
constexpr quint64 kernelThreadFlag = 0x00200000;

// The user a test named, or -1 for the real one.
std::atomic<qint64> testUser {-1};

// "PID/name", the path of one of the process's files inside the proc folder.
std::array<char, 48> inFolder(qint32 pid, const char* name)
{
    // The path is returned by value, so a caller's .data() pointer is valid only until the end of
    // the full expression that made it. A pid takes at most 11 characters, which with the slash
    // and the NUL leaves 35 for the name.
    std::array<char, 48> path {};
    std::snprintf(path.data(), path.size(), "%d/%s", pid, name);
    return path;
}

// A text file of the process (status and smaps_rollup are a kilobyte or two).
std::optional<QByteArray> readProcessFile(qint32 pid, const char* name)
{
    QByteArray text(16 * 1024, Qt::Uninitialized);
    const std::optional<qsizetype> length
        = SystemFiles::readAt(SystemFiles::procFolder(), inFolder(pid, name).data(), text.data(), text.size());
    if (!length)
        return std::nullopt;
    text.truncate(*length);
    return text;
}

qint64 pageSize()
{
    // The page size cannot change while the process runs, so it is asked for once.
    static const qint64 size = [] {
        const long reported = sysconf(_SC_PAGESIZE);
        return reported > 0 ? qint64(reported) : qint64(4096);
    }();
    return size;
}

// The number of kilobytes on a "Name:   1234 kB" line.
std::optional<qint64> kilobytes(QByteArrayView line)
{
    // The line must split into exactly label, number and unit: "Pss: 12 kB" gives 12 * 1024 =
    // 12288 bytes.
    const QList<QByteArrayView> fields = TextFields::words(line);
    if (fields.size() != 3 || fields[2] != "kB")
        return std::nullopt;
    const std::optional<quint64> value = TextFields::unsignedNumber(fields[1]);
    // The bound is checked before multiplying, so the product cannot overflow qint64.
    if (!value || *value > quint64(std::numeric_limits<qint64>::max() / 1024))
        return std::nullopt;
    return qint64(*value) * 1024;
}

} // namespace

QList<qint32> ids()
{
    QList<qint32> result;
    // Opening "." afresh gives the listing its own read position; a duplicate would share one with
    // the common descriptor, and simultaneous listings would disturb each other.
    const int folder = SystemFiles::procFolder();
    // fdopendir takes the descriptor over, so the listing gets one of its own.
    const int listing = folder < 0 ? -1 : ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listing < 0 ? nullptr : ::fdopendir(listing);
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return result;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<quint64> pid = TextFields::unsignedNumber(entry->d_name);
        // The folder also holds entries that are not processes; a name that yields no number, zero
        // or a number too large for qint32 is passed over.
        if (pid && *pid > 0 && *pid <= quint64(std::numeric_limits<qint32>::max()))
            result.append(qint32(*pid));
    }
    ::closedir(dir);
    return result;
}

std::optional<ProcessStat> stat(qint32 pid)
{
    // Read into the stack: this runs for every process on every pass.
    char text[2048];
    const std::optional<qsizetype> length
        = SystemFiles::readAt(SystemFiles::procFolder(), inFolder(pid, "stat").data(), text, sizeof text);
    if (!length)
        return std::nullopt;
    // "1234 (name) S 1 ...": the name may itself hold ") (", so the fields start after the last
    // ")". The first of them is field 3 (the state).
    const QByteArrayView line(text, *length);
    // For "7 (a) b) S 1" the search from the end finds the bracket after "b", so S is read as
    // field 3 and 1 as field 4, the parent.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    std::optional<quint64> parent, flags, user, system, start, resident;
    int number = 3;
    qsizetype i = close + 1;
    // Nothing after field 24 is needed, so the scan stops there.
    while (i < line.size() && number <= 24) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\n'))
            ++i;
        const qsizetype begin = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\n')
            ++i;
        if (i == begin)
            break;
        const QByteArrayView word = line.sliced(begin, i - begin);
        // The counter advances for every word, wanted or not; the case labels are therefore the
        // field numbers of the proc stat line, counted from 1.
        switch (number++) {
        case 4:
            parent = TextFields::unsignedNumber(word);
            break;
        case 9:
            flags = TextFields::unsignedNumber(word);
            break;
        case 14:
            user = TextFields::unsignedNumber(word);
            break;
        case 15:
            system = TextFields::unsignedNumber(word);
            break;
        case 22:
            start = TextFields::unsignedNumber(word);
            break;
        case 24:
            resident = TextFields::unsignedNumber(word);
            break;
        }
    }
    // A line cut short or a field that is not a plain number rejects the whole record, so no
    // caller sees a half-filled one.
    if (!parent || !flags || !user || !system || !start || !resident)
        return std::nullopt;
    ProcessStat result;
    result.pid = pid;
    result.parent = qint32(*parent);
    result.cpuTicks = *user + *system;
    result.startTicks = *start;
    result.kernelThread = (*flags & kernelThreadFlag) != 0;
    // The page count is capped before it is multiplied. With 4096-byte pages, 300 pages give
    // 1,228,800 bytes.
    result.residentBytes
        = qint64(std::min<quint64>(*resident, quint64(std::numeric_limits<qint64>::max() / pageSize()))) * pageSize();
    return result;
}

std::optional<quint32> owner(qint32 pid)
{
    const std::optional<QByteArray> text = readProcessFile(pid, "status");
    if (!text)
        return std::nullopt;
    for (QByteArrayView line : TextFields::lines(*text)) {
        if (!line.startsWith("Uid:"))
            continue;
        const QList<QByteArrayView> fields = TextFields::words(line);
        // fields[0] is the label and fields[1] the real user; the effective user, which the kernel
        // lists second, is in fields[2].
        const std::optional<quint64> effective
            = fields.size() >= 3 ? TextFields::unsignedNumber(fields[2]) : std::nullopt;
        if (effective && *effective <= std::numeric_limits<quint32>::max())
            return quint32(*effective);
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> executable(qint32 pid)
{
    char target[4096];
    const ssize_t length = ::readlinkat(SystemFiles::procFolder(), inFolder(pid, "exe").data(), target, sizeof target);
    // readlinkat neither ends the text with a NUL nor reports that it was cut, so a completely
    // filled buffer counts as too long.
    if (length <= 0 || length == ssize_t(sizeof target))
        return std::nullopt;
    QByteArrayView path(target, length);
    // The kernel adds this ten-character suffix when the file has been unlinked, as happens when a
    // running program is updated.
    if (path.endsWith(" (deleted)"))
        path.chop(10);
    return QString::fromUtf8(path);
}

std::optional<qint64> footprint(qint32 pid)
{
    // The proportional size divides each shared page among the processes mapping it, so sums over
    // processes do not count it repeatedly. Swapped pages are not part of Pss and are added: 3000
    // kB and 500 kB give 3500 kB.
    if (const std::optional<QByteArray> rollup = readProcessFile(pid, "smaps_rollup")) {
        std::optional<qint64> proportional;
        qint64 swapped = 0;
        for (QByteArrayView line : TextFields::lines(*rollup)) {
            // The colon matters: it keeps more detailed lines such as "Pss_Anon:" from replacing
            // the total.
            if (line.startsWith("Pss:"))
                proportional = kilobytes(line);
            else if (line.startsWith("SwapPss:"))
                swapped = kilobytes(line).value_or(0);
        }
        if (proportional)
            return *proportional + swapped;
    }
    // Reached when the rollup cannot be read or has no usable Pss line. Resident size counts
    // shared pages in full, so this figure can be higher than the proportional one.
    const std::optional<QByteArray> status = readProcessFile(pid, "status");
    if (!status)
        return std::nullopt;
    for (QByteArrayView line : TextFields::lines(*status)) {
        if (line.startsWith("VmRSS:"))
            return kilobytes(line);
    }
    return std::nullopt;
}

QStringList commandLine(qint32 pid, int limit)
{
    QStringList result;
    if (limit <= 0)
        return result;
    const int fd = ::openat(SystemFiles::procFolder(), inFolder(pid, "cmdline").data(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return result;
    // The file can run to megabytes (the strings hold whole scripts at times): read it in pieces
    // and stop once the strings wanted are complete.
    QByteArray pending;
    char chunk[4096];
    bool complete = false;
    while (result.size() < limit) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Only a true end of file makes the remainder a whole string; after a read error the
            // fragment is dropped.
            complete = n == 0;
            break;
        }
        pending.append(chunk, n);
        qsizetype start = 0;
        // With a limit of 2, the bytes of "a", "b" and "c", each ended by a NUL, yield "a" and
        // "b"; the loop then stops with "c" unread in pending.
        for (qsizetype end = pending.indexOf('\0'); end >= 0 && result.size() < limit;
             end = pending.indexOf('\0', start)) {
            result.append(QString::fromUtf8(pending.constData() + start, end - start));
            start = end + 1;
        }
        // What stays is the start of a string whose NUL has not arrived; the next piece is
        // appended to it. Decoding waits for the whole string, so a UTF-8 character split between
        // two reads stays intact.
        pending.remove(0, start);
    }
    ::close(fd);
    // A rewritten title may end without its NUL.
    if (complete && !pending.isEmpty() && result.size() < limit)
        result.append(QString::fromUtf8(pending));
    return result;
}

std::optional<QByteArray> commandName(qint32 pid)
{
    char text[64];
    const std::optional<qsizetype> length
        = SystemFiles::readAt(SystemFiles::procFolder(), inFolder(pid, "comm").data(), text, sizeof text);
    if (!length)
        return std::nullopt;
    QByteArray name(text, *length);
    // The kernel ends the name with a newline that is not part of it. The bytes are returned
    // undecoded, since a process may set any.
    if (name.endsWith('\n'))
        name.chop(1);
    return name;
}

QList<quint64> socketInodes(qint32 pid)
{
    QList<quint64> inodes;
    const int folder
        = ::openat(SystemFiles::procFolder(), inFolder(pid, "fd").data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return inodes;
    // A failed listing is treated like an empty one, and the descriptor is still closed below.
    std::optional<QList<Posix::Name>> names = Posix::readNames(folder);
    QList<std::pair<quint64, quint64>> found; // descriptor, inode
    for (const Posix::Name& name : names.value_or(QList<Posix::Name>())) {
        const std::optional<quint64> descriptor = TextFields::unsignedNumber(name.bytes);
        char target[64];
        const ssize_t length = descriptor ? ::readlinkat(folder, name.bytes.constData(), target, sizeof target) : -1;
        if (length <= 0 || length == ssize_t(sizeof target))
            continue;
        // "socket:[123456]"
        const QByteArrayView link(target, length);
        if (!link.startsWith("socket:[") || !link.endsWith(']'))
            continue;
        // "socket:[123456]" has 15 characters: 8 before the number and one after it, so 15 - 9 = 6
        // digits are taken.
        if (const std::optional<quint64> inode = TextFields::unsignedNumber(link.sliced(8, link.size() - 9)))
            found.append({*descriptor, *inode});
    }
    ::close(folder);
    // Pairs sort by descriptor first, so the inodes come out in descriptor order whatever order
    // the listing had. A socket held through two descriptors appears twice.
    std::sort(found.begin(), found.end());
    for (const auto& [descriptor, inode] : std::as_const(found))
        inodes.append(inode);
    return inodes;
}

quint32 currentUser()
{
    const qint64 named = testUser.load();
    return named >= 0 ? quint32(named) : quint32(::getuid());
}

void setCurrentUserForTesting(std::optional<quint32> user)
{
    // The wider signed type leaves -1 free to mean "none", so every quint32 can be set, 0 for root
    // included.
    testUser.store(user ? qint64(*user) : -1);
}

quint64 ticksPerSecond()
{
    static const quint64 ticks = [] {
        const long reported = sysconf(_SC_CLK_TCK);
        return reported > 0 ? quint64(reported) : quint64(100);
    }();
    return ticks;
}

quint64 nanoseconds(quint64 ticks)
{
    // At 100 ticks per second one tick is 10,000,000 ns, so 250 ticks give 2,500,000,000 ns.
    // Dividing first keeps the intermediate value small.
    return ticks * (1'000'000'000ull / ticksPerSecond());
}

} // namespace Platform::ProcessReader
