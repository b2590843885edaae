#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

// A D-Bus session bus of the test's own: a dbus-daemon on a socket in a temporary folder, with
// no services it could start by itself. Stopped when the object goes.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isRunning() const { return daemon_.state() == QProcess::Running && !address_.isEmpty(); }
    // What DBUS_SESSION_BUS_ADDRESS holds to reach it.
    const QString& address() const { return address_; }

private:
    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
};

class FakeNotificationService;

// A desktop notification service on a bus, answering on a thread of its own so that a caller
// blocked on the test's main thread still gets its answer.
class FakeNotifications {
public:
    enum class Mode { answer, error, silent };
    struct Call {
        QString app;
        QString title;
        QString body;
    };

    FakeNotifications(const QString& busAddress, Mode mode);
    ~FakeNotifications();
    FakeNotifications(const FakeNotifications&) = delete;
    FakeNotifications& operator=(const FakeNotifications&) = delete;

    // Whether it owns the service name on the bus.
    bool isRegistered() const { return registered_; }
    QList<Call> calls() const;

private:
    QThread thread_;
    FakeNotificationService* service_;
    QString connectionName_;
    bool registered_ = false;
};
