/*
 * Times one HTTP download on a worker thread and hands the figure to the awaiting coroutine. run
 * fixes a plan from the defaults and overrides, measure feeds arriving data to a Timing, and the
 * Timing's callback stores the result and stops the transfer. The overrides are guarded by a mutex
 * and copied out, so a change no longer affects a run whose plan is built.
 */
#include "engine/monitor/SpeedTest.h"

#include "engine/common/Background.h"
#include "platform/BootClock.h"

#include <QCoro/QCoroFuture>
#include <QEventLoop>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace SpeedTest {

namespace {

const char* const serviceOrigin = "https://speed.cloudflare.com";
const char* const downloadPath = "/__down?bytes=25000000";
constexpr int idleTimeoutMs = 15'000;
constexpr double windowSeconds = 8.0;

struct Overrides {
    QString origin;
    int idleTimeoutMs = 0;
    double windowSeconds = 0;
};

QMutex overridesLock;
Overrides overrides;

Overrides currentOverrides()
{
    QMutexLocker locker(&overridesLock);
    return overrides;
}

struct Plan {
    QUrl url;
    int idleTimeoutMs = 0;
    double windowSeconds = 0;
};

std::optional<int> httpStatus(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? std::optional(status.toInt()) : std::nullopt;
}

// Runs on a worker thread: a network access manager of its own, an event loop of its own, and
// nothing shared with other requests (no cache, cookies are forgotten with the manager).
std::optional<double> measure(const Plan& plan)
{
    QEventLoop loop;
    QNetworkAccessManager manager;
    QNetworkRequest request(plan.url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(plan.idleTimeoutMs);

    std::optional<double> result;
    QNetworkReply* reply = manager.get(request);
    Timing timing(
        [&](std::optional<double> mbps) {
            // Aborting makes the reply emit finished, which calls complete again; the Timing
            // ignores that because it has already marked itself finished.
            result = mbps;
            reply->abort();
            loop.quit();
        },
        Platform::bootClockSeconds, plan.windowSeconds);
    // A refused response is cancelled before its body is read.
    const auto refuseUnlessAccepted = [&] {
        if (!Timing::accepts(httpStatus(*reply))) {
            // The abort leads through finished to complete. With no bytes counted, the result
            // stays empty and the loop ends.
            reply->abort();
            return false;
        }
        return true;
    };
    // The status is checked here and again before each read, so a body is not counted until its
    // status has been accepted.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, refuseUnlessAccepted);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        if (!refuseUnlessAccepted())
            return;
        // Each delivery is one chunk; its bytes are counted and dropped.
        timing.chunk(reply->readAll().size());
    });
    // Success, a network error and the idle timeout all end here, so the loop is released in each
    // case.
    QObject::connect(reply, &QNetworkReply::finished, &loop, [&] { timing.complete(); });
    // Quitting a loop that is not yet running has no effect, so a transfer that has already ended
    // must not enter it.
    if (!timing.finished())
        loop.exec();
    // The reply goes while `timing` and `result` still exist, since its handlers reach them by
    // reference.
    delete reply;
    return result;
}

// Started outside the coroutine and awaited as a named future: g++ 12 mishandles lambdas and
// temporaries inside co_await expressions.
QFuture<std::optional<double>> measureLater(const Plan& plan)
{
    // The plan is captured by value because the worker may still need it after this call has
    // returned.
    return Background::run([plan] { return measure(plan); });
}

} // namespace

QUrl url()
{
    const QString origin = currentOverrides().origin;
    return QUrl((origin.isEmpty() ? QString::fromLatin1(serviceOrigin) : origin) + QLatin1String(downloadPath));
}

QCoro::Task<std::optional<double>> run()
{
    const Overrides set = currentOverrides();
    // An override counts only above zero, which is how 0 brings the default back.
    const Plan plan {url(), set.idleTimeoutMs > 0 ? set.idleTimeoutMs : idleTimeoutMs,
                     set.windowSeconds > 0 ? set.windowSeconds : windowSeconds};
    QFuture<std::optional<double>> measuring = measureLater(plan);
    const std::optional<double> mbps = co_await measuring;
    co_return mbps;
}

bool setOriginForTesting(const QString& origin)
{
    if (!origin.isEmpty()) {
        const QUrl parsed(origin, QUrl::StrictMode);
        // port() is -1 when absent, so the port must be written out. Even a trailing slash is a
        // path and is refused, because url() appends its own path directly to the origin.
        const bool loopback = parsed.isValid() && parsed.scheme() == QLatin1String("http")
            && parsed.host() == QLatin1String("127.0.0.1") && parsed.port() > 0 && parsed.path().isEmpty()
            && !parsed.hasQuery() && !parsed.hasFragment() && parsed.userInfo().isEmpty();
        if (!loopback)
            return false;
    }
    QMutexLocker locker(&overridesLock);
    overrides.origin = origin;
    return true;
}

void setIdleTimeoutForTesting(int milliseconds)
{
    QMutexLocker locker(&overridesLock);
    overrides.idleTimeoutMs = milliseconds;
}

void setWindowForTesting(double seconds)
{
    QMutexLocker locker(&overridesLock);
    overrides.windowSeconds = seconds;
}

} // namespace SpeedTest
