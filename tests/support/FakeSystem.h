#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A tree of fake /proc and /sys files that the system readers look at instead of the running
// system, for as long as the object lives. The process reader's current user is then 1000, the
// owner of every fixture process unless it names another.
class FakeSystem {
public:
    // One process's files. Times are in clock ticks; the executable link is left out when
    // `executable` is empty, as for a kernel thread or a process of another user.
    struct Process {
        QString command = QStringLiteral("proc");
        quint64 flags = 0x400000; // the task flags; 0x200000 marks a kernel thread
        qint32 parent = 1;
        quint64 userTicks = 0;
        quint64 systemTicks = 0;
        quint64 startTicks = 1000;
        quint64 residentPages = 100;
        QByteArray executable = "/usr/bin/proc";
        quint32 uid = 1000;
        std::optional<qint64> pssKb = 300;
        qint64 swapPssKb = 0;
        std::optional<qint64> vmRssKb = 400;
        QByteArray commandLine; // cmdline as the kernel gives it: strings, each ending in NUL
        QList<QByteArray> descriptors; // fd link targets ("socket:[123]"), descriptors 3, 4, ...
    };

    explicit FakeSystem(const QString& root);
    ~FakeSystem();
    FakeSystem(const FakeSystem&) = delete;
    FakeSystem& operator=(const FakeSystem&) = delete;

    QString root() const { return root_; }
    // Writes (or replaces) the file at `relative` ("proc/stat").
    void write(const QString& relative, const QByteArray& contents) const;
    void link(const QString& relative, const QByteArray& target) const;
    void remove(const QString& relative) const;

    // proc/PID/stat, status, comm, cmdline, smaps_rollup, the exe link and the fd links.
    void addProcess(qint32 pid, const Process& process) const;
    // A /proc/stat whose first line has these tick counts (busy in the user column).
    void writeCpuTicks(quint64 busy, quint64 idle) const;
    // A /proc/net/dev with one adapter "eth0" backed by a device.
    void writeNetworkBytes(quint64 received, quint64 sent) const;

private:
    QString root_;
};
