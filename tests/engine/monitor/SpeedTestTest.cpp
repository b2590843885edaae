/*
 * Runs the speed test's real network code against a small HTTP server on the loopback address.
 * `measure()` points `SpeedTest` at the server, starts the coroutine and runs the event loop until
 * it has resumed. Client and server share that loop, so neither makes progress unless events are
 * run. A `Plan` decides how the server answers, and each transfer test checks the figure, mostly
 * along with the time taken or what the server saw of the client.
 */
#include "engine/monitor/SpeedTest.h"
#include "support/EventLoop.h"
#include "support/FakeHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

namespace {

// An HTTP server on 127.0.0.1 that answers every request with a head and then feeds the body
// as the test asks, one piece per timer tick, so the client sees separate chunks.
class DownloadServer : public QObject {
public:
    struct Plan {
        // Each header line, the last one included, must end in CRLF; `serve()` adds only the blank
        // line that closes the head.
        QByteArray head; // status line and headers
        qint64 pieceBytes = 0; // body bytes sent per tick
        int intervalMs = 10;
        qint64 bodyBytes = 0; // sent in all, then `afterBody` happens
        enum class After { keepOpen, close } afterBody = After::keepOpen;
    };

    explicit DownloadServer(Plan plan)
        : plan_(std::move(plan))
    {
        // Port 0 lets the system pick a free port, which `origin()` then reports.
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                serve(socket);
        });
    }

    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    qint64 bodySent() const { return sent_; }
    bool clientHungUp() const { return hungUp_; }
    QByteArray request() const { return request_; }

private:
    void serve(QTcpSocket* socket)
    {
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The signal comes whichever side closes, so `closedByServer_` must be set before the
            // server's own `abort()` for this to mean the client left.
            hungUp_ = !closedByServer_;
            socket->deleteLater();
        });
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            request_ += socket->readAll();
            // A request can arrive in several parts, so they are gathered until the blank line.
            // `started_` keeps later data from starting a second answer.
            if (!request_.contains("\r\n\r\n") || started_)
                return;
            started_ = true;
            socket->write(plan_.head + "\r\n");
            feed(socket);
        });
    }

    // The socket may be deleted between two ticks; the `QPointer` is null by then and feeding
    // stops.
    void feed(QPointer<QTcpSocket> socket)
    {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        // The end is acted on one tick after the last piece was written. This matters for `close`,
        // since `abort()` discards data still waiting in the socket's write buffer.
        if (sent_ >= plan_.bodyBytes) {
            if (plan_.afterBody == Plan::After::close) {
                closedByServer_ = true;
                socket->abort();
            }
            return;
        }
        // The last piece is cut to fit: 2,000,000 bytes in pieces of 65,536 make 30 full ones and
        // one of 33,920.
        const qint64 piece = std::min(plan_.pieceBytes, plan_.bodyBytes - sent_);
        socket->write(QByteArray(piece, 'x'));
        sent_ += piece;
        QTimer::singleShot(plan_.intervalMs, this, [this, socket] { feed(socket); });
    }

    Plan plan_;
    QTcpServer server_;
    QByteArray request_;
    qint64 sent_ = 0;
    bool started_ = false;
    bool closedByServer_ = false;
    bool hungUp_ = false;
};

struct Outcome {
    std::optional<double> mbps; // valid once `resumes` is above 0
    // Serves as the completion flag and, being a count, also reveals a second resumption.
    int resumes = 0;
    bool onMainThread = false;
};

// Writes through `outcome` after the wait, so the object must live until `resumes` has risen.
QCoro::Task<> measureInto(Outcome* outcome)
{
    QCoro::Task<std::optional<double>> running = SpeedTest::run();
    const std::optional<double> mbps = co_await running;
    outcome->mbps = mbps;
    outcome->resumes += 1;
    outcome->onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
}

class SpeedTestTest : public FakeHome {
protected:
    // Runs one speed test against the server and waits for it (never longer than the limit).
    Outcome measure(const DownloadServer& server, int limitMs = 20000)
    {
        EXPECT_TRUE(SpeedTest::setOriginForTesting(server.origin()));
        Outcome outcome;
        QElapsedTimer clock;
        clock.start();
        measureInto(&outcome);
        EXPECT_TRUE(runEventsUntil([&] { return outcome.resumes > 0; }, limitMs));
        // Taken before the extra 200 ms below, so the time limits in the tests cover the transfer
        // alone.
        elapsedMs = clock.elapsed();
        // Nothing resumes the caller a second time.
        runEventsUntil([] { return false; }, 200);
        EXPECT_EQ(outcome.resumes, 1);
        EXPECT_TRUE(outcome.onMainThread);
        return outcome;
    }

    // The promised length is independent of what the plan sends, so a test can announce 25 MB and
    // break off early.
    static QByteArray okHead(qint64 length)
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
            + QByteArray::number(length) + "\r\n";
    }

    qint64 elapsedMs = 0;
};

} // namespace

TEST_F(SpeedTestTest, APacedDownloadGivesAFigure)
{
    // 64 KB every 10 ms: about 50 Mbps at most; a busy machine delivers less, never more.
    DownloadServer server({okHead(2'000'000), 65'536, 10, 2'000'000});
    const Outcome outcome = measure(server);
    ASSERT_TRUE(outcome.mbps);
    EXPECT_GT(*outcome.mbps, 1);
    EXPECT_LT(*outcome.mbps, 100);
    EXPECT_TRUE(server.request().startsWith("GET /__down?bytes=25000000 HTTP/1.1\r\n")) << server.request().constData();
}

TEST_F(SpeedTestTest, AStatusOtherThan200EndsWithoutReadingTheBody)
{
    // A long, slow body behind a 404: the client hangs up instead of taking it.
    DownloadServer server({"HTTP/1.1 404 Not Found\r\nContent-Length: 5000000\r\n", 50'000, 20, 5'000'000});
    // The whole body would take 100 pieces at 20 ms, about 2 s, so ending within 1.5 s shows it
    // was not waited for.
    const Outcome outcome = measure(server);
    EXPECT_EQ(outcome.mbps, std::nullopt);
    EXPECT_TRUE(server.clientHungUp());
    EXPECT_LT(server.bodySent(), 5'000'000);
    EXPECT_LT(elapsedMs, 1500);
}

TEST_F(SpeedTestTest, AConnectionDroppedMidBodyStillCountsWhatArrived)
{
    DownloadServer server({okHead(25'000'000), 65'536, 10, 1'500'000, DownloadServer::Plan::After::close});
    const Outcome outcome = measure(server);
    EXPECT_TRUE(outcome.mbps) << "1.5 MB arrived before the drop";
}

TEST_F(SpeedTestTest, AStalledTransferEndsAtTheIdleTimeout)
{
    SpeedTest::setIdleTimeoutForTesting(400);
    // The body stops after 16 pieces, roughly 0.15 s, and the connection stays open, leaving the
    // 400 ms timeout to end the transfer.
    DownloadServer server({okHead(25'000'000), 65'536, 10, 1'000'000});
    const Outcome outcome = measure(server);
    EXPECT_TRUE(outcome.mbps) << "the figure covers the bytes before the stall";
    EXPECT_LT(elapsedMs, 5000) << "ended by the idle timeout, not the 15 s default";
}

TEST_F(SpeedTestTest, TheWindowEndsALongDownload)
{
    SpeedTest::setWindowForTesting(0.4);
    // 25,000,000 bytes need 382 pieces, at least 3.8 s, so a finish under 3 s can only come from
    // the 0.4 s window.
    DownloadServer server({okHead(25'000'000), 65'536, 10, 25'000'000});
    const Outcome outcome = measure(server);
    EXPECT_TRUE(outcome.mbps);
    EXPECT_LT(elapsedMs, 3000);
    EXPECT_TRUE(server.clientHungUp());
}

TEST_F(SpeedTestTest, NothingListeningGivesNoFigure)
{
    // Listening and closing again yields a port number on which nothing answers.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    ASSERT_TRUE(SpeedTest::setOriginForTesting(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    Outcome outcome;
    measureInto(&outcome);
    ASSERT_TRUE(runEventsUntil([&] { return outcome.resumes > 0; }));
    EXPECT_EQ(outcome.mbps, std::nullopt);
}

TEST_F(SpeedTestTest, OnlyALoopbackOriginStandsInForTheService)
{
    EXPECT_EQ(SpeedTest::url(), QUrl("https://speed.cloudflare.com/__down?bytes=25000000"));
    for (const char* refused : {"https://example.org", "http://localhost:8080", "http://127.0.0.1",
                                "http://127.0.0.1:8080/other", "http://user@127.0.0.1:8080", "https://127.0.0.1:8080",
                                "http://127.0.0.2:8080", "http://127.0.0.1:8080?x=1", "ftp://127.0.0.1:21"})
        EXPECT_FALSE(SpeedTest::setOriginForTesting(QString::fromLatin1(refused))) << refused;
    EXPECT_EQ(SpeedTest::url(), QUrl("https://speed.cloudflare.com/__down?bytes=25000000"));
    EXPECT_TRUE(SpeedTest::setOriginForTesting("http://127.0.0.1:8080"));
    EXPECT_EQ(SpeedTest::url(), QUrl("http://127.0.0.1:8080/__down?bytes=25000000"));
    // A null string puts the default origin back.
    EXPECT_TRUE(SpeedTest::setOriginForTesting(QString()));
    EXPECT_EQ(SpeedTest::url(), QUrl("https://speed.cloudflare.com/__down?bytes=25000000"));
}
