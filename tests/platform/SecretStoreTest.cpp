#include "support/FakeHome.h"
#include "support/PrivateBus.h"
#include "support/ProcessReadiness.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDirIterator>
#include <QProcess>

// The desktop's keyring through the secret store, on a bus of the test's own. The round trip
// runs in a helper process: a process that has used a session bus is ended when that bus goes.
class Keyring : public FakeHome {
protected:
    QStringList roundTrip(const QString& busAddress, const QByteArray& secret)
    {
        QProcess check;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
        check.setProcessEnvironment(environment);
        check.start(SECRET_STORE_CHECK, QStringList());
        check.write(secret + "\n");
        check.closeWriteChannel();
        EXPECT_TRUE(check.waitForFinished(60000));
        return QString::fromUtf8(check.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    bool anyFileHolds(const QByteArray& text)
    {
        QDirIterator files(home(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
                return true;
        }
        return false;
    }
};

TEST_F(Keyring, AnUnlockedKeyringKeepsASecretForABackgroundThread)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    QProcess daemon;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
    environment.insert("XDG_RUNTIME_DIR", makeDir(".run"));
    daemon.setProcessEnvironment(environment);
    // --unlock reads the password of the login keyring, made on the spot, from standard input.
    daemon.start("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"});
    ASSERT_TRUE(daemon.waitForStarted()) << "gnome-keyring-daemon is missing: scripts/setup installs it";
    daemon.write("test-password");
    daemon.waitForBytesWritten();
    daemon.closeWriteChannel();
    {
        QDBusConnection watcher = QDBusConnection::connectToBus(bus.address(), "keyring-watcher");
        EXPECT_TRUE(ProcessReadiness::waitUntil(
            [&] { return watcher.interface()->isServiceRegistered("org.freedesktop.secrets").value(); }, 15000));
    }
    QDBusConnection::disconnectFromBus("keyring-watcher");

    EXPECT_EQ(roundTrip(bus.address(), "s3cret token"),
              QStringList({"write: ok", "read: s3cret token", "remove: ok", "read: none"}));

    daemon.terminate();
    daemon.waitForFinished(5000);
}

// Without a Secret Service on the bus nothing is kept, not even in a file instead, and each
// call says why.
TEST_F(Keyring, WithoutASecretServiceNothingIsKeptAndTheStoreSaysWhy)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    const QStringList lines = roundTrip(bus.address(), "s3cret token");
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith("write: failed: ") && lines[0].size() > 20) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("read: failed: ")) << lines[1].toStdString();
    EXPECT_FALSE(anyFileHolds("s3cret token"));
}
