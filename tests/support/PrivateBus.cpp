/*
 * Starts a dbus-daemon on a configuration written into a temporary folder, and offers an object on
 * that bus that records each notification and then answers, refuses or stays silent as its mode
 * says. A test passes the bus's address to FakeNotifications, which opens a connection of its own
 * there. Calls are recorded on the service's thread and read from the test's, so a mutex guards
 * the list both share.
 */
#include "PrivateBus.h"

#include <QAtomicInt>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QMutexLocker>
#include <QVariantMap>

PrivateBus::PrivateBus()
{
    const QString socket = folder_.path() + QStringLiteral("/bus");
    const QString config = folder_.path() + QStringLiteral("/bus.conf");
    QFile file(config);
    file.open(QIODevice::WriteOnly);
    file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                              " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                              "<busconfig>\n"
                              "  <type>session</type>\n"
                              "  <listen>unix:path=%1</listen>\n"
                              "  <auth>EXTERNAL</auth>\n"
                              "  <policy context=\"default\">\n"
                              "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                              "    <allow eavesdrop=\"true\"/>\n"
                              "    <allow own=\"*\"/>\n"
                              "  </policy>\n"
                              "</busconfig>\n")
                   .arg(socket)
                   .toUtf8());
    file.close();
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    // The daemon prints its address once it takes connections; the socket file alone comes
    // a moment earlier.
    daemon_.setArguments({QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                          QStringLiteral("--print-address=1"), QStringLiteral("--config-file=") + config});
    daemon_.setReadChannel(QProcess::StandardOutput);
    daemon_.start();
    // The address may come in pieces, so reading goes on to a line break, or until five seconds
    // bring no output. With nothing printed the address stays empty and isRunning() is false.
    QByteArray printed;
    while (!printed.contains('\n') && daemon_.waitForReadyRead(5000))
        printed += daemon_.readAllStandardOutput();
    address_ = QString::fromUtf8(printed).trimmed();
}

PrivateBus::~PrivateBus()
{
    if (daemon_.state() == QProcess::NotRunning)
        return;
    // The daemon is stopped here, before the members go, so that the folder with its socket is
    // removed after it.
    daemon_.terminate();
    if (!daemon_.waitForFinished(5000)) {
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
}

class FakeNotificationService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit FakeNotificationService(FakeNotifications::Mode mode)
        : mode_(mode)
    {
    }

    QList<FakeNotifications::Call> calls() const
    {
        QMutexLocker locker(&lock_);
        return calls_;
    }

public slots:
    uint Notify(const QString& app, uint, const QString&, const QString& title, const QString& body, const QStringList&,
                const QVariantMap&, int)
    {
        {
            // The inner block lets go of the lock before calls() takes it again below; a QMutex is
            // not recursive.
            QMutexLocker locker(&lock_);
            calls_.append({app, title, body});
        }
        switch (mode_) {
        case FakeNotifications::Mode::answer:
            // The list's size serves as the id: 1 for the first notification, 2 for the second.
            return uint(calls().size());
        case FakeNotifications::Mode::error:
            sendErrorReply(QDBusError::Failed, QStringLiteral("refused for the test"));
            return 0;
        case FakeNotifications::Mode::silent:
            // The answer is owed and never given.
            setDelayedReply(true);
            return 0;
        }
        return 0;
    }

private:
    const FakeNotifications::Mode mode_;
    mutable QMutex lock_;
    QList<FakeNotifications::Call> calls_;
};

FakeNotifications::FakeNotifications(const QString& busAddress, Mode mode)
    : service_(new FakeNotificationService(mode))
{
    // Connection names are shared by the whole process, so each fake takes the next number; a
    // reused name would give back the older connection.
    static QAtomicInt counter;
    connectionName_ = QStringLiteral("fake-notifications-%1").arg(counter.fetchAndAddRelaxed(1));
    service_->moveToThread(&thread_);
    thread_.start();
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, connectionName_);
    registered_ = bus.isConnected()
        && bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), service_,
                              QDBusConnection::ExportAllSlots)
        && bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

FakeNotifications::~FakeNotifications()
{
    {
        // The handle must be gone before the disconnect below, as a remaining one would keep the
        // connection open.
        QDBusConnection bus(connectionName_);
        bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    }
    QDBusConnection::disconnectFromBus(connectionName_);
    // The service is deleted only once its thread has ended, when no Notify can still be running.
    thread_.quit();
    thread_.wait();
    delete service_;
}

QList<FakeNotifications::Call> FakeNotifications::calls() const
{
    return service_->calls();
}

#include "PrivateBus.moc"
