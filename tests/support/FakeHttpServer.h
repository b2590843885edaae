#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

class QTcpServer;
class QTcpSocket;

// A web server on 127.0.0.1 for tests of the program's requests: it records every request and
// answers as scripted, at once, late or never, or as a handler computes from the request. Lives on the test's main
// thread; tests spin the event loop while it works.
class FakeHttpServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    struct Answer {
        int status = 204;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
        int delayMs = 0;
        bool never = false; // keeps the connection open without a word

        static Answer with(int status, QByteArray body = {}) { return {status, std::move(body), {}, 0, false}; }
        static Answer late(int status, int delayMs, QByteArray body = {})
        {
            return {status, std::move(body), {}, delayMs, false};
        }
        static Answer silent() { return {0, {}, {}, 0, true}; }
    };

    FakeHttpServer();
    ~FakeHttpServer() override;

    // "http://127.0.0.1:<port>", without a trailing slash.
    QString url() const;
    // The answers to the next requests, in order; once they are used up, `fallback` answers.
    void script(const QList<Answer>& answers);
    void setFallback(const Answer& answer);
    // Makes each answer from its request instead, as a web application behind the server would.
    void setHandler(std::function<Answer(const Request&)> handler);

    const QList<Request>& requests() const { return requests_; }
    // Spins the event loop until `count` requests have come in; false when the time ran out.
    bool waitForRequests(int count, int timeoutMs = 10000);

private:
    void serve(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Answer& answer);

    QTcpServer* server_;
    QList<Answer> script_;
    Answer fallback_;
    std::function<Answer(const Request&)> handler_;
    QList<Request> requests_;
    QMap<QTcpSocket*, QByteArray> buffers_;
};
