#pragma once

#include <QObject>

#include <optional>

// Live system readings. Created with the home volume's free fraction; sampling arrives with
// the monitor screen and runs only while a screen that shows readings is visible.
class MonitorStore : public QObject {
    Q_OBJECT
public:
    explicit MonitorStore(QObject* parent = nullptr);

    // Free share of the home volume, 0 to 1; 1 when its size cannot be read.
    double diskFree() const { return diskFree_; }

    // How many shown screens want live readings; never below 0.
    int clients() const { return clients_; }
    // A screen that shows readings was shown, or hidden; each is followed by reschedule().
    void addClient();
    void removeClient();
    // Starts or stops the system sampling to suit the clients. The system sampler is not in
    // this version, so there is no timer to start yet.
    void reschedule();
    // The whole system's GPU load, 0 to 1, from the last system sample; none without one.
    std::optional<double> gpu() const { return gpu_; }

signals:
    void changed();

private:
    double diskFree_ = 1.0;
    int clients_ = 0;
    std::optional<double> gpu_;
};
