/*
 * Forks the test process, runs a function in the child and carries its bytes back over a pipe,
 * while the exit status tells success, skip and failure apart. The parent reads the pipe to its
 * end before it waits for the child, so a report larger than the pipe holds cannot block both. The
 * variant with mounts is the same run, with a private mount table prepared ahead of the body.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Must differ from 0 (report delivered) and 1 (write failed), the other statuses the child exits
// with here.
constexpr int skipStatus = 77;
}

ChildOutcome runInChild(const std::function<std::optional<QByteArray>()>& body)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return {};
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        const std::optional<QByteArray> report = body();
        if (!report)
            ::_exit(skipStatus);
        // One write may take only part of the report, so `done` moves on by what was taken.
        qsizetype done = 0;
        while (done < report->size()) {
            const ssize_t written = ::write(pipeFds[1], report->constData() + done, report->size() - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                ::_exit(1);
            done += written;
        }
        // No destructors or exit handlers of the parent's copy: they belong to the parent.
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    // The parent's write end is closed by now; otherwise the read below would never see end of
    // file.
    ChildOutcome outcome;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        outcome.report.append(buffer, got);
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    outcome.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    outcome.skipped = WIFEXITED(status) && WEXITSTATUS(status) == skipStatus;
    return outcome;
}

ChildOutcome runWithMounts(const QList<ChildMount>& mounts, const std::function<std::optional<QByteArray>()>& body)
{
    return runInChild([&]() -> std::optional<QByteArray> {
        // Without MS_PRIVATE, mounts made here could spread to the parent's table where "/" is
        // shared.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::nullopt;
        for (const ChildMount& m : mounts) {
            const int made = m.type.isEmpty()
                ? ::mount(m.source.constData(), m.target.constData(), nullptr, MS_BIND, nullptr)
                : ::mount("none", m.target.constData(), m.type.constData(), 0, nullptr);
            if (made != 0)
                return std::nullopt;
        }
        return body();
    });
}
