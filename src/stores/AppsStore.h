#pragma once

#include <QObject>

// The applications survey's state. Created empty; the survey itself arrives with the
// applications screen.
class AppsStore : public QObject {
    Q_OBJECT
public:
    explicit AppsStore(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    bool scanned() const { return scanned_; }
    bool scanning() const { return scanning_; }

signals:
    void changed();

private:
    bool scanned_ = false;
    bool scanning_ = false;
};
