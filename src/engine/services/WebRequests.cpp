/*
 * Gives callers one shared network manager, requests that leave stored cookies and credentials
 * alone, and a plain status number for replies.
 */
#include "engine/services/WebRequests.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace WebRequests {

QNetworkAccessManager& manager()
{
    // Built on the first call and never deleted here, so it may outlive the application object. It
    // moves to the application's thread, where its replies then live.
    static QNetworkAccessManager* shared = [] {
        auto* created = new QNetworkAccessManager;
        if (QCoreApplication* app = QCoreApplication::instance())
            created->moveToThread(app->thread());
        return created;
    }();
    return *shared;
}

QNetworkRequest request(const QUrl& url, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(timeoutMs);
    return request;
}

int status(const QNetworkReply& reply)
{
    const QVariant code = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return code.isValid() ? code.toInt() : 0;
}

} // namespace WebRequests
