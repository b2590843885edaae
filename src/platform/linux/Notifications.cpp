#include "platform/Notifications.h"

#include "platform/ToolRunner.h"

#include <QAtomicInt>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include <atomic>

namespace Platform {

namespace {

constexpr int kNotificationWaitMs = 5000;
std::atomic<int> waitForTesting = 0;

int notificationWaitMs()
{
    const int shortened = waitForTesting.load();
    return shortened > 0 ? shortened : kNotificationWaitMs;
}

// A connection of its own for each notification, to the session bus the environment names now:
// the shared session connection would keep the bus of the first call for the whole process.
QString connectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("brimwick-notify-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

bool postNotification(const QString& title, const QString& body)
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty())
        return false;
    const QString name = connectionName();
    bool delivered = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(address, name);
        if (bus.isConnected()) {
            // Notify(app name, replaces id, icon, summary, body, actions, hints, expiry).
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
                QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
            call << QStringLiteral("Brimwick") << 0u << QString() << title << body << QStringList() << QVariantMap()
                 << -1;
            const QDBusMessage reply = bus.call(call, QDBus::Block, notificationWaitMs());
            delivered = reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1
                && reply.arguments().constFirst().typeId() == QMetaType::UInt;
        }
    }
    QDBusConnection::disconnectFromBus(name);
    return delivered;
}

void postNotificationWithTool(const QString& title, const QString& body)
{
    runTool({QStringLiteral("notify-send"), title, body});
}

void setNotificationWaitForTesting(std::optional<int> milliseconds)
{
    waitForTesting.store(milliseconds.value_or(0));
}

} // namespace Platform
