/*
 * Collects usage events in memory and posts them in batches as JSON. track() stamps an event and
 * appends it to the pending list, scheduleFlush() starts a timer, flush() turns the whole list
 * into one request and post() sends it. A batch that is neither accepted nor refused for good
 * returns to the front of the list for a later attempt. The list, timers and replies hang on one
 * Queue object; the shown screen, the interactive flag and the timing are plain variables beside
 * it.
 */
#include "engine/services/UsageStats.h"

#include "settings/Settings.h"
#include "engine/common/Numbers.h"
#include "engine/monitor/SystemProbe.h"
#include "engine/services/Project.h"
#include "engine/services/ServiceAddresses.h"
#include "engine/services/WebRequests.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTimer>

#include <cmath>
#include <functional>

namespace UsageStats {

namespace {

constexpr int kPendingLimit = 500;

// The pending events and the flush of this process. It lives on the main thread and owns the
// timers and requests in flight, so dropping it cancels them all.
struct Queue : QObject {
    QList<QJsonObject> pending;
    // True from the moment scheduleFlush() starts its timer until that timer fires; the retry
    // timer in flush() does not touch it.
    bool flushScheduled = false;
    int inFlight = 0; // requests not yet answered or given up on
    QString session;
};

QPointer<Queue> current;
std::optional<QString> shownScreen;
bool interactive = true;
Timing timing;

Queue& queue()
{
    if (!current) {
        current = new Queue;
        // Timers and replies need the event loop of the thread their object lives in, so the Queue
        // has to belong to the application's thread.
        if (QCoreApplication* app = QCoreApplication::instance())
            current->moveToThread(app->thread());
    }
    return *current;
}

QString randomString(int count, const QString& alphabet)
{
    QString result;
    for (int i = 0; i < count; ++i)
        result.append(alphabet.at(QRandomGenerator::system()->bounded(alphabet.size())));
    return result;
}

// A version 7 UUID: the time in milliseconds in the first 48 bits, the rest random.
QString uuidV7(qint64 msecs)
{
    quint8 bytes[16];
    // The random fill covers all 16 bytes; the loop then writes the time over the first six,
    // highest byte first, so that ids sort by time as text: i = 0 shifts by 40 bits, i = 5 by 0.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes), 4);
    for (int i = 0; i < 6; ++i)
        bytes[i] = static_cast<quint8>((static_cast<quint64>(msecs) >> (8 * (5 - i))) & 0xff);
    // The high four bits become the version, so 0xab turns into 0x7b; in byte 8 the top two bits
    // become binary 10, so 0xff turns into 0xbf.
    bytes[6] = static_cast<quint8>((bytes[6] & 0x0f) | 0x70);
    bytes[8] = static_cast<quint8>((bytes[8] & 0x3f) | 0x80);
    const QString hex = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), 16).toHex());
    return hex.mid(0, 8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' + hex.mid(16, 4) + '-' + hex.mid(20);
}

QString installID()
{
    if (const std::optional<QString> stored = Settings::shared().usageStatsInstall())
        return *stored;
    const QString made = randomString(32, QStringLiteral("0123456789abcdef"));
    Settings::shared().setUsageStatsInstall(made);
    return made;
}

const QString& model()
{
    static const QString name = SystemProbe::machineModel().value_or(QString());
    return name;
}

// Sends the body to the service path; `done` gets the HTTP status, 0 for no answer. An address
// the program may not use sends nothing and calls nothing.
void post(const QString& path, const QJsonObject& body, std::function<void(int)> done)
{
    const QUrl url(ServiceAddresses::usageBase() + QStringLiteral("/v1/") + path, QUrl::StrictMode);
    if (!ServiceAddresses::isAllowed(url))
        return;
    QNetworkRequest request = WebRequests::request(url, timing.timeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply* reply = WebRequests::manager().post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    // Deleting the Queue deletes its child replies too, and with the Queue as context the handler
    // below cannot run after that.
    reply->setParent(&queue());
    queue().inFlight += 1;
    QObject::connect(reply, &QNetworkReply::finished, &queue(), [reply, done = std::move(done)] {
        const int status = WebRequests::status(*reply);
        // The reply is still emitting its signal here, so its deletion has to wait for the event
        // loop.
        reply->deleteLater();
        if (done)
            done(status);
        // Lowered only after the callback, so a count of zero means that a failed batch is already
        // back in the pending list.
        queue().inFlight -= 1;
    });
}

void flush()
{
    if (!isEnabled())
        return;
    Queue& q = queue();
    if (q.pending.isEmpty())
        return;
    // Taking the list leaves it empty, so events recorded while the request is under way go into
    // the next batch.
    const QList<QJsonObject> batch = std::exchange(q.pending, {});
    QJsonArray events;
    for (const QJsonObject& event : batch)
        events.append(event);
    // Built anew for each attempt: a retried batch gets a new sentAt and the context of that
    // moment, while its events keep their ids and times.
    const QJsonObject body {
        {QStringLiteral("app"), QStringLiteral("brimwick")},
        {QStringLiteral("env"), QStringLiteral("prod")},
        {QStringLiteral("sdk"), QStringLiteral("linux/0.1.0")},
        {QStringLiteral("sentAt"), QDateTime::currentMSecsSinceEpoch()},
        {QStringLiteral("install"), installID()},
        {QStringLiteral("ctx"), context()},
        {QStringLiteral("events"), events},
    };
    post(QStringLiteral("batch"), body, [batch](int status) {
        // The service has the batch (204) or will never take it (400); anything else, no
        // answer included, is tried again.
        if (status == 204 || status == 400)
            return;
        Queue& q = queue();
        // Older events go in front to keep the order. A normal flush may send them before this
        // timer fires; the timer then sends whatever is pending, or nothing.
        q.pending = batch + q.pending;
        QTimer::singleShot(timing.retryDelayMs, &q, &flush);
    });
}

// At most one normal flush waits at a time, so a burst of events leaves in one request.
void scheduleFlush()
{
    Queue& q = queue();
    if (q.flushScheduled)
        return;
    q.flushScheduled = true;
    QTimer::singleShot(timing.flushDelayMs, &q, [] {
        queue().flushScheduled = false;
        flush();
    });
}

void track(const QString& name, const QVariantMap& properties)
{
    if (!isEnabled() || !isInteractive())
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 sequence = Settings::shared().usageStatsSequence() + 1;
    Settings::shared().setUsageStatsSequence(sequence);

    Queue& q = queue();
    if (q.session.isEmpty())
        q.session = randomString(10, QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789"));
    QJsonObject record {
        {QStringLiteral("id"), uuidV7(now)}, {QStringLiteral("n"), name},     {QStringLiteral("t"), now},
        {QStringLiteral("s"), q.session},    {QStringLiteral("q"), sequence},
    };
    if (!properties.isEmpty())
        record.insert(QStringLiteral("p"), QJsonObject::fromVariantMap(properties));
    // A $screen event names its screen in its properties, and shownScreen already holds the new
    // one by then.
    if (shownScreen && name != QLatin1String("$screen"))
        record.insert(QStringLiteral("sc"), *shownScreen);
    // Makes room for one by dropping the oldest: at 500 one goes; at 620, after a failed batch
    // came back, 121 go, which leaves 499 before the append.
    if (q.pending.size() >= kPendingLimit)
        q.pending.remove(0, q.pending.size() - kPendingLimit + 1);
    q.pending.append(record);
    scheduleFlush();
}

void forget()
{
    // Read before the settings forget it, because the request below has to name the install;
    // without an id no request is made.
    const std::optional<QString> install = Settings::shared().usageStatsInstall();
    Settings::shared().forgetUsageStats();
    queue().pending.clear();
    if (install) {
        post(QStringLiteral("forget"),
             {{QStringLiteral("app"), QStringLiteral("brimwick")}, {QStringLiteral("install"), *install}}, nullptr);
    }
}

} // namespace

bool isEnabled()
{
    return Settings::shared().usageStatsEnabled();
}

void setEnabled(bool on)
{
    if (on == isEnabled())
        return;
    if (on) {
        // Stored first, since opened() and track() both do nothing while the switch is off.
        Settings::shared().setUsageStatsEnabled(true);
        opened();
    } else {
        forget();
    }
}

bool isInteractive()
{
    return interactive;
}

void setInteractive(bool on)
{
    interactive = on;
}

void opened()
{
    if (!isEnabled())
        return;
    if (!Settings::shared().usageStatsInstallSent()) {
        Settings::shared().setUsageStatsInstallSent(true);
        track(QStringLiteral("$install"), {});
    }
    track(QStringLiteral("$open"), {{QStringLiteral("cold"), true}});
}

void screen(const QString& name)
{
    // An empty shownScreen equals no name, so the first screen is recorded, without a "prev".
    if (shownScreen == name)
        return;
    QVariantMap properties {{QStringLiteral("name"), name}};
    if (shownScreen)
        properties.insert(QStringLiteral("prev"), *shownScreen);
    // Noted whether or not statistics are on, so that "prev" and "sc" follow the real navigation.
    shownScreen = name;
    track(QStringLiteral("$screen"), properties);
}

void scanCompleted(double seconds, qint64 clearable)
{
    track(
        QStringLiteral("scan_completed"),
        {{QStringLiteral("seconds"), roundedSeconds(seconds)}, {QStringLiteral("clearable_gb"), gigabytes(clearable)}});
}

void cleanCompleted(qint64 freed)
{
    track(QStringLiteral("clean_completed"), {{QStringLiteral("freed_gb"), gigabytes(freed)}});
    track(QStringLiteral("core_action"), {{QStringLiteral("name"), QStringLiteral("clean")}});
}

std::optional<QString> currentScreen()
{
    return shownScreen;
}

QList<QJsonObject> pendingEvents()
{
    return queue().pending;
}

int requestsInFlight()
{
    return queue().inFlight;
}

double gigabytes(qint64 bytes)
{
    // 1,250,000,000 bytes give 1.25, then 12.5, which rounds to 13 and comes back as 1.3.
    return std::round(static_cast<double>(bytes) / 1e9 * 10.0) / 10.0;
}

qint64 roundedSeconds(double seconds)
{
    return Numbers::truncated(std::round(seconds)).value_or(0);
}

QString osVersion(const QString& productVersion)
{
    const QStringList parts = productVersion.split(QLatin1Char('.'));
    if (parts.size() == 1)
        return parts.first() + QStringLiteral(".0");
    return parts.at(0) + QLatin1Char('.') + parts.at(1);
}

int minutesEastOfUTC(int offsetSeconds)
{
    return offsetSeconds / 60;
}

QJsonObject context()
{
    return {
        {QStringLiteral("platform"), QStringLiteral("linux")},
        {QStringLiteral("appVersion"), Project::version()},
        {QStringLiteral("build"), Project::build()},
        {QStringLiteral("os"), osVersion(QSysInfo::productVersion())},
        {QStringLiteral("device"), model()},
        {QStringLiteral("locale"), QLocale::system().name()},
        {QStringLiteral("tz"), minutesEastOfUTC(QDateTime::currentDateTime().offsetFromUtc())},
    };
}

void setTimingForTesting(std::optional<Timing> replacement)
{
    timing = replacement.value_or(Timing {});
}

void resetForTesting()
{
    // Takes the timers, replies and session with it; the next queue() call starts afresh.
    delete current.data();
    shownScreen.reset();
    interactive = true;
    timing = Timing {};
}

} // namespace UsageStats
