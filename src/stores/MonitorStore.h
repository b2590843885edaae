#pragma once

#include "engine/monitor/SystemProbe.h"
#include "engine/monitor/SystemSampler.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class MonitorSource;
class MonitorWorker;
class QThread;
class SampleTimer;

// Live system readings for the screens that show them. Every sample is taken on the store's own
// low-priority thread "monitor", every 3 s, and only while at least one such screen is visible
// and the user has not paused; it comes back to the main thread as a value. The process table
// is read only while a process panel is shown. Lives on the main thread.
class MonitorStore : public QObject {
    Q_OBJECT
public:
    enum class Health { good, fair, poor };

    struct SpeedTestState {
        enum class Kind { idle, running, done, failed };
        Kind kind = Kind::idle;
        double mbps = 0; // the result, with `done` only

        bool operator==(const SpeedTestState&) const = default;
    };

    // Each history keeps this many readings, oldest first (3 minutes at the sampling rhythm).
    static constexpr int historyLength = 60;
    // Seconds between samples.
    static constexpr double interval = 3.0;

    // What the store samples with. Tests give their own, so no test waits for real time.
    struct Parts {
        // Seconds on a clock that never goes back and counts sleep.
        std::function<double()> clock;
        std::unique_ptr<MonitorSource> source;
        std::unique_ptr<SampleTimer> timer;
    };

    explicit MonitorStore(QObject* parent = nullptr);
    MonitorStore(Parts parts, QObject* parent = nullptr);
    // Stops the monitor thread and waits for it.
    ~MonitorStore() override;

    double cpu() const { return cpu_; }
    const std::array<double, 3>& load() const { return load_; }
    int cores() const { return cores_; }
    qint64 memUsed() const { return memUsed_; }
    qint64 memTotal() const { return memTotal_; }
    SystemProbe::Pressure pressure() const { return pressure_; }
    double netDown() const { return netDown_; }
    double netUp() const { return netUp_; }
    const std::optional<SystemProbe::Battery>& battery() const { return battery_; }
    std::optional<double> gpu() const { return gpu_; }
    qint64 swapUsed() const { return swapUsed_; }
    double diskFree() const { return diskFree_; }
    const QList<SystemProbe::ProcessGroup>& processes() const { return processes_; }
    bool paused() const { return paused_; }
    void setPaused(bool paused);
    const SpeedTestState& speedTest() const { return speedTest_; }
    const QList<double>& cpuHistory() const { return cpuHistory_; }
    const QList<double>& gpuHistory() const { return gpuHistory_; }
    const QList<double>& memHistory() const { return memHistory_; }
    const QList<double>& netDownHistory() const { return netDownHistory_; }
    const QList<double>& netUpHistory() const { return netUpHistory_; }
    const QString& modelName() const { return modelName_; }
    const std::optional<QDateTime>& bootTime() const { return bootTime_; }
    int clients() const { return clients_; }
    int processClients() const { return processClients_; }
    // Whether the sampling timer runs.
    bool sampling() const { return timerRunning_; }

    // A screen that shows live readings became visible, or stopped being visible.
    void addClient();
    void removeClient();
    // Starts or stops the sampling timer to match the clients and the pause.
    void reschedule();
    // Counted switch of the process table.
    void startProcesses();
    void stopProcesses();
    // One sample at once, outside the rhythm, also while paused.
    void refresh();
    Health health() const;
    // The grade of these readings: poor at critical pressure or under 5 % free disk; fair at
    // warning pressure, under 10 % free disk or with the last five CPU readings all above 85 %.
    static Health grade(SystemProbe::Pressure pressure, double diskFree, const QList<double>& cpuHistory);
    // Starts one download speed test unless one runs.
    void runSpeedTest();

    // Waits until the monitor thread has done everything asked of it so far, then applies the
    // samples it sent back. For tests.
    void finishPendingWork();

signals:
    void changed();

private:
    void apply(const SystemSampler::Snapshot& snapshot, double diskFree);
    void clearHistories();
    void post(std::function<void(MonitorWorker&)> work);
    QCoro::Task<> measureSpeed();

    double cpu_ = 0;
    std::array<double, 3> load_ {0, 0, 0};
    int cores_ = 1;
    qint64 memUsed_ = 0;
    qint64 memTotal_ = 0;
    SystemProbe::Pressure pressure_ = SystemProbe::Pressure::normal;
    double netDown_ = 0;
    double netUp_ = 0;
    std::optional<SystemProbe::Battery> battery_;
    std::optional<double> gpu_;
    qint64 swapUsed_ = 0;
    double diskFree_ = 1.0;
    QList<SystemProbe::ProcessGroup> processes_;
    bool paused_ = false;
    SpeedTestState speedTest_;
    QList<double> cpuHistory_;
    QList<double> gpuHistory_;
    QList<double> memHistory_;
    QList<double> netDownHistory_;
    QList<double> netUpHistory_;
    QString modelName_;
    std::optional<QDateTime> bootTime_;

    std::function<double()> clock_;
    QThread* thread_;
    MonitorWorker* worker_;
    bool timerRunning_ = false;
    int clients_ = 0;
    int processClients_ = 0;
    std::optional<double> lastSample_; // clock reading when the last sample was applied
};
