#pragma once

#include <QByteArray>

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
