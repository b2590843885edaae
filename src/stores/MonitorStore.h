#pragma once

#include "engine/monitor/SystemProbe.h"

#include <QObject>

#include <array>
#include <optional>

// Live system readings. Created with the home volume's free fraction, the core count and the
// physical memory; sampling arrives with the monitor screen and runs only while a screen that
// shows readings is visible. Until then every reading holds its value before a first sample.
class MonitorStore : public QObject {
    Q_OBJECT
public:
    enum class Health { good, fair, poor };

    explicit MonitorStore(QObject* parent = nullptr);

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
    // Free share of the home volume, 0 to 1; 1 when its size cannot be read.
    double diskFree() const { return diskFree_; }
    // Poor at critical pressure or under 5 % free disk; fair at warning pressure or under 10 %.
    Health health() const;

    // The screens that show live readings and are visible now.
    int clients() const { return clients_; }
    void addClient();
    // Never below 0.
    void removeClient();

signals:
    void changed();

private:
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
    double diskFree_ = 1.0;
    int clients_ = 0;
};
