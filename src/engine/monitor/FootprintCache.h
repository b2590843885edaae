#pragma once

#include <QHash>
#include <QList>

#include <functional>
#include <optional>

// Footprints of the processes a table shows every few seconds. Reading one makes the kernel walk
// every page the process maps, which for a browser or a compiler costs more than reading the
// whole process table, so each process is read when first shown and again when its reading has
// aged, within a budget of memory walked per second; until then, and between readings, its
// figure follows the change in its resident memory (what a process allocates or frees counts
// the same in both).
class FootprintCache {
public:
    // One live process: an id and start time (an id reused later is another process) and its
    // resident memory now.
    struct Process {
        qint32 pid = 0;
        quint64 started = 0;
        qint64 residentBytes = 0;
    };
    using Reader = std::function<std::optional<qint64>(qint32 pid)>;

    explicit FootprintCache(Reader reader = nullptr);

    // The footprint of each process in order, at `now` (seconds on a clock that never goes back).
    // Processes not in the list are forgotten.
    QList<qint64> footprints(const QList<Process>& processes, double now);

private:
    struct Key {
        qint32 pid = 0;
        quint64 started = 0;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) { return qHashMulti(seed, key.pid, key.started); }

    struct Reading {
        qint64 footprint = 0;
        qint64 residentBytes = 0; // resident memory when it was read
        double at = 0;
    };

    void readWithinBudget(const QList<Process>& processes, double now);

    Reader reader_;
    QHash<Key, Reading> readings_;
    double credit_;
    std::optional<double> lastCall_;
};
