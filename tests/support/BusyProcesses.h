#pragma once

#include "FakeSystem.h"

#include <QList>
#include <QProcess>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// Shells spinning in an endless loop, started by a test and seen through a fake /proc that holds
// only them: the kernel counts their CPU time live, but no other process of the machine (another
// test run's copies included) can join their group. They are killed when the object goes.
class BusyProcesses {
public:
    // `count` copies of `shell` (a POSIX shell, or a copy of one under another name), each linked
    // into the proc folder of `system`.
    BusyProcesses(const FakeSystem& system, const QString& shell, int count);
    ~BusyProcesses();
    BusyProcesses(const BusyProcesses&) = delete;
    BusyProcesses& operator=(const BusyProcesses&) = delete;

    bool started() const { return started_; }
    // Waits until each has had `each` nanoseconds of CPU time more, or five seconds have passed:
    // a loaded machine may give them little, and samplers forget a base much older than that.
    void letRun(quint64 each) const;

    // The sampler's clock, in seconds, and their CPU time, read together.
    struct Reading {
        double seconds = 0;
        quint64 cpuTime = 0;
    };
    Reading read(const std::function<double()>& clock) const;

    // The least and the most CPU, in percent of one core, that a sampler can have measured from a
    // pass made between the readings `first` to one made between the readings `second`: it read
    // its clock and their CPU times somewhere between each pair, whatever else ran meanwhile.
    struct Share {
        double least = 0;
        double most = 0;
    };
    static Share share(const std::pair<Reading, Reading>& first, const std::pair<Reading, Reading>& second);

private:
    // Their CPU time so far, all of them together, in nanoseconds.
    quint64 cpuTime() const;

    std::vector<std::unique_ptr<QProcess>> processes_;
    bool started_ = true;
};
