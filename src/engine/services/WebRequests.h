#pragma once

#include <QNetworkRequest>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// What every request to an outside service shares: one network access for the process, on the
// main thread, and requests that carry no cookie and no credentials.
namespace WebRequests {

QNetworkAccessManager& manager();

// A request to `url` that sends no cookie and keeps none, offers no stored credentials, and
// gives up when no data has moved for `timeoutMs`.
QNetworkRequest request(const QUrl& url, int timeoutMs);

// The HTTP status of a finished reply; 0 when no HTTP answer came (no network, time-out).
int status(const QNetworkReply& reply);

} // namespace WebRequests
