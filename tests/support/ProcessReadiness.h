#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>

// Ways to wait until a program started by a test is ready, instead of guessing with a delay.
namespace ProcessReadiness {

// Whether the process has installed a handler for `signal` (its caught-signal mask in /proc).
inline bool catches(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1U;
    }
    return false;
}

// Polls `ready` until it holds or `timeoutMs` pass; whether it held.
template <typename Predicate> bool waitUntil(Predicate ready, int timeoutMs = 30000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!ready()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

// Whether `folder` holds an entry whose name matches `pattern` (a wildcard).
inline bool holds(const QString& folder, const QString& pattern)
{
    return !QDir(folder).entryList({pattern}, QDir::AllEntries | QDir::System | QDir::Hidden).isEmpty();
}

} // namespace ProcessReadiness
