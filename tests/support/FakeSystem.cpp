/*
 * Builds a miniature /proc and /sys under a folder of the test's choice and makes the platform
 * code read that in place of the real one. The constructor redirects the root and the current
 * user, and the destructor undoes both, so the object must outlive the readings taken through it.
 * Everything else boils down to writing, linking or removing single entries in the formats the
 * Linux kernel uses.
 */
#include "FakeSystem.h"

#include "platform/ProcessReader.h"
#include "platform/SystemRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

FakeSystem::FakeSystem(const QString& root)
    : root_(root)
{
    QDir().mkpath(root_ + QStringLiteral("/proc"));
    QDir().mkpath(root_ + QStringLiteral("/sys"));
    Platform::setSystemRootForTesting(root_);
    // A fixed user, so that results do not depend on who runs the tests.
    Platform::ProcessReader::setCurrentUserForTesting(1000);
}

FakeSystem::~FakeSystem()
{
    Platform::setSystemRootForTesting(QString());
    Platform::ProcessReader::setCurrentUserForTesting(std::nullopt);
}

void FakeSystem::write(const QString& relative, const QByteArray& contents) const
{
    const QString full = root_ + '/' + relative;
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    // A fatal assertion leaves only this function: a caller such as `addProcess` goes on to its
    // next file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << full.toStdString();
    file.write(contents);
}

void FakeSystem::link(const QString& relative, const QByteArray& target) const
{
    const QString full = root_ + '/' + relative;
    QDir().mkpath(QFileInfo(full).absolutePath());
    // symlink() fails on an existing name, so an older link has to go first for a repeated call to
    // replace it.
    QFile::remove(full);
    // QFile::link would make the target absolute; the kernel's links hold any bytes.
    ASSERT_EQ(::symlink(target.constData(), QFile::encodeName(full).constData()), 0) << full.toStdString();
}

void FakeSystem::remove(const QString& relative) const
{
    const QString full = root_ + '/' + relative;
    if (QFileInfo(full).isDir())
        QDir(full).removeRecursively();
    else
        QFile::remove(full);
}

void FakeSystem::addProcess(qint32 pid, const Process& process) const
{
    // The pid also fills the process group and session fields, which makes each fake process the
    // leader of its own group.
    const QString folder = QStringLiteral("proc/%1/").arg(pid);
    // Fields 3 to 24 as the kernel writes them; the rest do not matter here.
    write(folder + "stat",
          QStringLiteral("%1 (%2) S %3 %1 %1 0 -1 %8 100 0 0 0 %4 %5 0 0 20 0 1 0 %6 1000000 %7 "
                         "18446744073709551615 1 1 0 0 0 0 0 0 0 0 0 0 17 0 0 0 0 0 0\n")
              .arg(pid)
              .arg(process.command)
              .arg(process.parent)
              .arg(process.userTicks)
              .arg(process.systemTicks)
              .arg(process.startTicks)
              .arg(process.residentPages)
              .arg(process.flags)
              .toUtf8());
    // Without `vmRssKb` the VmRSS line is left out altogether, as the kernel does for its own
    // threads.
    QByteArray status = "Name:\t" + process.command.toUtf8() + "\nState:\tS (sleeping)\n";
    status += QStringLiteral("Uid:\t%1\t%1\t%1\t%1\n").arg(process.uid).toUtf8();
    if (process.vmRssKb)
        status += QStringLiteral("VmRSS:\t%1 kB\n").arg(*process.vmRssKb).toUtf8();
    write(folder + "status", status);
    write(folder + "comm", process.command.toUtf8() + '\n');
    write(folder + "cmdline", process.commandLine);
    // Adding the same pid again replaces the process, so descriptors from the earlier call must
    // not linger. The new ones are numbered from 3, after the standard streams, which are not
    // created.
    remove(folder + "fd");
    for (qsizetype i = 0; i < process.descriptors.size(); ++i)
        link(folder + QStringLiteral("fd/%1").arg(i + 3), process.descriptors[i]);
    if (process.pssKb)
        write(folder + "smaps_rollup",
              QStringLiteral("00400000-7ffd0000 ---p 00000000 00:00 0 [rollup]\nRss: 9999 kB\nPss: %1 kB\n"
                             "Pss_Anon: 1 kB\nSwap: 0 kB\nSwapPss: %2 kB\n")
                  .arg(*process.pssKb)
                  .arg(process.swapPssKb)
                  .toUtf8());
    else
        remove(folder + "smaps_rollup");
    if (process.executable.isEmpty())
        remove(folder + "exe");
    else
        link(folder + "exe", process.executable);
}

void FakeSystem::writeCpuTicks(quint64 busy, quint64 idle) const
{
    // Busy ticks go in the first column (user) and idle ticks in the fourth, the same for the
    // total and the single core. The counters are running totals: a call with 100 and 300, then
    // one with 150 and 350, describes 50 busy ticks out of 100.
    write(QStringLiteral("proc/stat"),
          QStringLiteral("cpu  %1 0 0 %2 0 0 0 0 0 0\ncpu0 %1 0 0 %2 0 0 0 0 0 0\n"
                         "intr 1 2 3\nbtime 1700000000\nprocesses 10\n")
              .arg(busy)
              .arg(idle)
              .toUtf8());
}

void FakeSystem::writeNetworkBytes(quint64 received, quint64 sent) const
{
    write(QStringLiteral("proc/net/dev"),
          QStringLiteral("Inter-|   Receive                                                |  Transmit\n"
                         " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs "
                         "drop fifo colls carrier compressed\n"
                         "  eth0: %1 10 0 0 0 0 0 0 %2 10 0 0 0 0 0 0\n")
              .arg(received)
              .arg(sent)
              .toUtf8());
    // In sysfs an interface backed by hardware has a `device` entry, which virtual ones such as
    // loopback lack.
    write(QStringLiteral("sys/class/net/eth0/device/uevent"), "DRIVER=e1000\n");
}
