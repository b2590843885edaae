#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Platform {

// What a process's stat file says of it: enough to tell one process from a later one with the
// same id, to place it in the process tree and to measure its CPU use between two readings.
struct ProcessStat {
    qint32 pid = 0;
    qint32 parent = 0;
    quint64 cpuTicks = 0; // user + system time, in clock ticks
    quint64 startTicks = 0; // when it started, in clock ticks after boot
    qint64 residentBytes = 0; // pages in memory now, shared ones included
    bool kernelThread = false; // part of the kernel: no executable, no memory of its own
};

// The one reader of the process table (proc/PID/... under the system root, SystemRoot.h) for
// every sampler of the program. Each call reads one file or folder of one process, so a
// sampler asks only for what it needs of each process; a process that has ended, or that the
// user may not look at, gives nothing. Environments are never read here.
namespace ProcessReader {

// The ids of the numeric entries of proc, in the order the folder lists them.
QList<qint32> ids();

std::optional<ProcessStat> stat(qint32 pid);

// The effective user id (the second figure of the "Uid:" line of status).
std::optional<quint32> owner(qint32 pid);

// The path of the running executable, without the " (deleted)" the kernel adds when the file
// was replaced or removed since; invalid UTF-8 is replaced. Nothing for kernel threads and for
// processes of other users, whose link cannot be read.
std::optional<QString> executable(qint32 pid);

// Physical memory attributable to the process: its proportional share of resident pages plus
// its share of swapped-out pages (Pss + SwapPss of smaps_rollup), so memory shared by many
// processes is counted once over all of them. VmRSS of status when that cannot be read.
// Costs the kernel a walk over the process's mappings: ask only for processes that are shown.
std::optional<qint64> footprint(qint32 pid);

// The first `limit` strings of the process's command line (cmdline: the strings it was started
// with, each ending in a NUL; how many there are is what the file holds), invalid UTF-8
// replaced. A process that rewrote its arguments to show a title may hold one string with
// blanks in it, or its title followed by empty strings. Empty when the file cannot be read,
// and for kernel threads.
QStringList commandLine(qint32 pid, int limit);

// The name the kernel keeps for the process (comm: the executable's name cut at 15 bytes, or
// what the process chose), as it holds it: any bytes but NUL.
std::optional<QByteArray> commandName(qint32 pid);

// The inodes of the sockets the process holds open (its descriptors that link to
// "socket:[inode]"), in descriptor order. Empty when its descriptors cannot be listed: it has
// ended, or it belongs to another user.
QList<quint64> socketInodes(qint32 pid);

// The real user id of this program, or the one a test named: fixture processes carry their
// own owners.
quint32 currentUser();
// Names the user `currentUser` reports; nothing returns to the real one.
void setCurrentUserForTesting(std::optional<quint32> user);

// Clock ticks per second of the times in ProcessStat.
quint64 ticksPerSecond();
// Ticks as nanoseconds, multiplied by whole nanoseconds per tick so that long-lived busy
// processes do not overflow.
quint64 nanoseconds(quint64 ticks);

} // namespace ProcessReader

} // namespace Platform
