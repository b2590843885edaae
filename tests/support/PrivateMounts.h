#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Tests that mount something (a bind mount, a tmpfs) do it in a mount table of their own, so
// that nothing they mount reaches the machine or a test running beside them. Making one needs
// rights that containers and chroots often lack: unshare(2) may be refused, or "/" may not be a
// mount point whose propagation can change (in a chroot it fails with EINVAL). Whatever the
// reason, the test then skips. Such a test starts with
//     if (!PrivateMounts::inside())
//         return PrivateMounts::runCurrentTestInside();
// and the rest of it runs again in a new process of the test binary, inside a table of its own.
namespace PrivateMounts {

// Whether this process was started inside a private mount table by runCurrentTestInside().
bool inside();

// Runs the current test once more in a new process of this test binary, inside a mount table of
// its own that it gets before its first instruction (so every thread it starts shares it), and
// gives this test the inner run's result: passed, skipped (with the reason, also when no private
// table can be made here) or failed (with the inner run's output).
void runCurrentTestInside();

// Mounts made inside, undone when it goes, so that the test's temporary folder holds no mount
// point when it is removed. Each call tells whether the mount was made.
class Mounts {
public:
    Mounts() = default;
    Mounts(const Mounts&) = delete;
    Mounts& operator=(const Mounts&) = delete;
    ~Mounts();

    [[nodiscard]] bool bind(const QString& source, const QString& target);
    [[nodiscard]] bool tmpfs(const QString& target);

private:
    QList<QByteArray> targets_;
};

} // namespace PrivateMounts
