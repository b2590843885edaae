#include "engine/services/HeadlessScan.h"
#include "platform/Notifications.h"
#include "support/FakeHome.h"
#include "support/PrivateBus.h"

#include <QElapsedTimer>
#include <QFile>

TEST(HeadlessScanBody, SaysWhatWasFoundAndWhatIsFree)
{
    struct Case {
        qint64 junk;
        qint64 free;
        const char* body;
    };
    const Case cases[] = {
        {0, 5'000'000'000, "All clean \u2014 5 GB free."},
        {-3, 5'000'000'000, "All clean \u2014 5 GB free."},
        {1, 5'000'000'000, "1 byte of junk piled up \u00b7 5 GB free. Time to clean!"},
        {2'340'000'000, 5'000'000'000, "2.34 GB of junk piled up \u00b7 5 GB free. Time to clean!"},
        // A free space that could not be read is 0.
        {2'340'000'000, 0, "2.34 GB of junk piled up \u00b7 0 KB free. Time to clean!"},
        {0, 0, "All clean \u2014 0 KB free."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeadlessScan::body(c.junk, c.free), QString::fromUtf8(c.body)) << c.junk << " " << c.free;
}

// The notification goes to the session bus first; the command-line notifier shows it only when
// the bus service did not take it. A fake `notify-send` records its arguments.
class HeadlessNotifyTest : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        addTool("notify-send", QStringLiteral(R"(printf '%s\n' "$#" "$@" > '%1/notify-send.args')").arg(toolsDir()));
    }

    // The tool's argument count followed by its arguments; empty when it did not run.
    QStringList toolArguments()
    {
        QFile file(toolsDir() + "/notify-send.args");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    const QString body = QStringLiteral("All clean \u2014 5 GB free.");
};

TEST_F(HeadlessNotifyTest, ABusServiceThatAnswersTakesIt)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    FakeNotifications service(bus.address(), FakeNotifications::Mode::answer);
    ASSERT_TRUE(service.isRegistered());
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());

    HeadlessScan::notify(body);
    ASSERT_EQ(service.calls().size(), 1);
    EXPECT_EQ(service.calls()[0].app, "Brimwick");
    EXPECT_EQ(service.calls()[0].title, "Brimwick weekly scan");
    EXPECT_EQ(service.calls()[0].body, body);
    EXPECT_TRUE(toolArguments().isEmpty()) << "no second notification";
}

TEST_F(HeadlessNotifyTest, AnErrorASilentServiceOrNoBusFallsBackToTheTool)
{
    // Only here, where the service never answers: one that answers may take its time on a loaded
    // machine, and must still be waited for.
    Platform::setNotificationWaitForTesting(400);
    for (const auto mode : {FakeNotifications::Mode::error, FakeNotifications::Mode::silent}) {
        QFile::remove(toolsDir() + "/notify-send.args");
        PrivateBus bus;
        ASSERT_TRUE(bus.isRunning());
        FakeNotifications service(bus.address(), mode);
        ASSERT_TRUE(service.isRegistered());
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());

        QElapsedTimer clock;
        clock.start();
        HeadlessScan::notify(body);
        EXPECT_LT(clock.elapsed(), 5000) << "the shortened wait holds";
        EXPECT_EQ(service.calls().size(), 1);
        EXPECT_EQ(toolArguments(), QStringList({"2", "Brimwick weekly scan", body})) << int(mode);
    }

    // The fixture's bus has nobody listening; an environment without a bus is the same.
    for (const bool unset : {false, true}) {
        QFile::remove(toolsDir() + "/notify-send.args");
        if (unset)
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        HeadlessScan::notify(body);
        EXPECT_EQ(toolArguments(), QStringList({"2", "Brimwick weekly scan", body})) << unset;
    }
}
