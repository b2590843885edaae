#pragma once

#include <QHash>
#include <QList>

#include <functional>
#include <optional>

// Footprints of the processes a table shows every few seconds. Reading one makes the kernel walk
// the process's page tables, which for a process with gigabytes resident costs tens of
// milliseconds, so reads are budgeted by the time they take. Until a process is read, and
// between readings, its figure follows its resident memory (what a process allocates or frees
// counts the same in both).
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
    // Nanoseconds on a clock that never goes back, read around each read to learn its cost.
    using Stopwatch = std::function<qint64()>;

    explicit FootprintCache(Reader reader = nullptr, Stopwatch stopwatch = nullptr);

    // The best figure known without reading: the footprint last read, moved by the change in
    // resident memory since, or the resident memory of a process not read yet.
    qint64 footprint(const Process& process) const;

    // Reads what the budget allows at `now` (seconds on a clock that never goes back): first
    // the processes of `shown` never read, largest first, then those of `next`, then the
    // readings that went stale (resident memory moved by more than a tenth, or a minute old).
    void read(const QList<Process>& shown, const QList<Process>& next, double now);

    // Drops the readings of processes that are not in `live`.
    void keepOnly(const QList<Process>& live);
    // Drops every reading; the budget stays as it is.
    void clear();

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

    static bool isStale(const Reading& reading, const Process& process, double now);
    // Reads one process and charges what it took; false when the budget is spent.
    bool readOne(const Process& process, double now);

    Reader reader_;
    Stopwatch stopwatch_;
    QHash<Key, Reading> readings_;
    qint64 creditNs_;
    std::optional<double> lastRead_;
};
