#pragma once

#include <QByteArray>
#include <QList>

#include <functional>
#include <optional>

// Runs part of a test in a forked child, for what a process cannot undo: entering a mount
// namespace of its own, lowering its limit of open files. The child only reports; the test
// checks the report in the parent, where failures are recorded.
struct ChildOutcome {
    bool skipped = false; // the child found that what it needs is not permitted here
    bool exited = false; // it ran to its end (no crash)
    QByteArray report;
};

// `body` returns its report, or nothing when what it needs is not permitted (the outcome is
// then `skipped`).
ChildOutcome runInChild(const std::function<std::optional<QByteArray>()>& body);

// A mount made in a child's own mount table: the folder `source` bound at `target`, or, with a
// `type` ("tmpfs"), a new file system of that type mounted there. Paths as the system spells them.
struct ChildMount {
    QByteArray target;
    QByteArray source;
    QByteArray type;
};

// Runs `body` in a child with a private mount table in which `mounts` are made, in order; they
// vanish with the child and never reach the machine. Skipped where the machine allows no private
// mount table or mount (a chroot, a container without the right).
ChildOutcome runWithMounts(const QList<ChildMount>& mounts, const std::function<std::optional<QByteArray>()>& body);
