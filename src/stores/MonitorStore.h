#pragma once

#include <QObject>

// Live system readings. Created with the home volume's free fraction; sampling arrives with
// the monitor screen and runs only while a screen that shows readings is visible.
class MonitorStore : public QObject {
    Q_OBJECT
public:
    explicit MonitorStore(QObject* parent = nullptr);

    // Free share of the home volume, 0 to 1; 1 when its size cannot be read.
    double diskFree() const { return diskFree_; }

signals:
    void changed();

private:
    double diskFree_ = 1.0;
};
