/*
 * Plays a small HTTP server inside the test's own event loop. Bytes that arrive on a connection
 * gather in a buffer of its own until a whole request is there; the request is then recorded and
 * answered by the handler, the next scripted answer or the fallback, in that order of preference.
 * Nothing moves unless the event loop runs, which is why waiting for requests spins it.
 */
#include "FakeHttpServer.h"

#include "EventLoop.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

FakeHttpServer::FakeHttpServer()
    : server_(new QTcpServer(this))
{
    // Port 0 lets the system pick a free port, so test runs side by side do not collide; `url()`
    // reports the one chosen.
    server_->listen(QHostAddress::LocalHost, 0);
    connect(server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                // The map's key is the bare pointer, so the entry must go before the socket is
                // deleted.
                buffers_.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

FakeHttpServer::~FakeHttpServer() = default;

QString FakeHttpServer::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(server_->serverPort());
}

void FakeHttpServer::script(const QList<Answer>& answers)
{
    script_ = answers;
}

void FakeHttpServer::setFallback(const Answer& answer)
{
    fallback_ = answer;
}

void FakeHttpServer::setHandler(std::function<Answer(const Request&)> handler)
{
    handler_ = std::move(handler);
}

bool FakeHttpServer::waitForRequests(int count, int timeoutMs)
{
    return runEventsUntil([&] { return requests_.size() >= count; }, timeoutMs);
}

// Takes every whole request in the buffer: a header block, then as many body bytes as its
// Content-Length says.
void FakeHttpServer::serve(QTcpSocket* socket)
{
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        Request request;
        const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
        request.method = start.value(0);
        request.path = start.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines.at(i).indexOf(':');
            if (colon > 0)
                request.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                       lines.at(i).mid(colon + 1).trimmed());
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        // The 4 is the blank line's "\r\n\r\n". With headerEnd at 50 and a Content-Length of 10,
        // the request is whole at 64 bytes; until then it stays buffered for the next readyRead.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        requests_.append(request);
        if (handler_)
            answer(socket, handler_(request));
        else
            answer(socket, script_.isEmpty() ? fallback_ : script_.takeFirst());
    }
}

void FakeHttpServer::answer(QTcpSocket* socket, const Answer& answer)
{
    if (answer.never)
        return;
    QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + " Scripted\r\n";
    response += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    response += "Connection: close\r\n";
    for (const auto& [name, value] : answer.headers)
        response += name + ": " + value + "\r\n";
    response += "\r\n" + answer.body;
    const auto send = [socket, response] {
        socket->write(response);
        socket->disconnectFromHost();
    };
    // The socket is the timer's context: if it is deleted before the delay is over, the answer is
    // dropped and not written to a dead object.
    if (answer.delayMs > 0)
        QTimer::singleShot(answer.delayMs, socket, send);
    else
        send();
}
