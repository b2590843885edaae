#include "engine/services/UpdateCheck.h"

#include "engine/common/NumericOrder.h"
#include "engine/services/Project.h"
#include "engine/services/ServiceAddresses.h"
#include "engine/services/WebRequests.h"

#include <QCoro/QCoroNetworkReply>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <atomic>
#include <memory>

namespace {

constexpr int kTimeoutMs = 15000;
std::atomic<int> timeoutForTesting = 0;

int timeoutMs()
{
    const int shortened = timeoutForTesting.load();
    return shortened > 0 ? shortened : kTimeoutMs;
}

struct ReplyDisposal {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

// The tag of a latest-release answer; nothing when it is not a JSON object with a text "tag_name".
std::optional<QString> tagOf(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue tag = document.object().value(QStringLiteral("tag_name"));
    if (!tag.isString())
        return std::nullopt;
    return tag.toString();
}

} // namespace

UpdateCheck UpdateCheck::verdict(QString tag, const QString& runningVersion)
{
    if (tag.startsWith(QLatin1Char('v')))
        tag.remove(0, 1);
    return NumericOrder::compare(tag, runningVersion) > 0 ? available(tag) : current();
}

QCoro::Task<UpdateCheck> UpdateCheck::run()
{
    // Without a named repository the address would still be well formed, but name nothing.
    const QString owner = ServiceAddresses::repositoryOwner();
    const QString name = ServiceAddresses::repositoryName();
    if (owner.isEmpty() || name.isEmpty())
        co_return failed();
    const QUrl url(ServiceAddresses::githubAPI() + QStringLiteral("/repos/") + owner + QLatin1Char('/') + name
                       + QStringLiteral("/releases/latest"),
                   QUrl::StrictMode);
    if (!ServiceAddresses::isAllowed(url))
        co_return failed();

    QNetworkRequest request = WebRequests::request(url, timeoutMs());
    request.setRawHeader("Accept", "application/vnd.github+json");
    QNetworkReply* pending = WebRequests::manager().get(request);
    // The flow resumes inside the reply's own finished signal, where deleting it at once would pull
    // it out from under the network code still delivering its events.
    const std::unique_ptr<QNetworkReply, ReplyDisposal> reply(pending);
    co_await pending;
    if (WebRequests::status(*reply) != 200)
        co_return failed();
    const std::optional<QString> tag = tagOf(reply->readAll());
    if (!tag)
        co_return failed();
    co_return verdict(*tag, Project::version());
}

void UpdateCheck::setTimeoutForTesting(std::optional<int> milliseconds)
{
    timeoutForTesting.store(milliseconds.value_or(0));
}
