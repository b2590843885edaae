#include "AppDelegate.h"
#include "app/AppState.h"
#include "settings/Settings.h"
#include "support/EventLoop.h"
#include "support/FakeHome.h"
#include "support/ProcessReadiness.h"
#include "ui/shell/QuitSignal.h"

#include <QApplication>
#include <QMetaMethod>
#include <QProcess>
#include <QTimer>
#include <QWidget>

TEST(AppDelegate, AUserQuitHidesTheWindowAndTheProcessStays)
{
    QWidget window;
    AppDelegate delegate(&window, /*trayAvailable=*/true);
    window.show();
    bool hiddenAfterQuit = false;
    bool hiddenAfterClose = false;
    QTimer::singleShot(0, [&] {
        delegate.requestQuit(QuitRequest::userQuit);
        hiddenAfterQuit = !window.isVisible();
        window.show();
        window.close();
        hiddenAfterClose = !window.isVisible();
        // Still running: this timer's exit status is what the loop returns.
        QTimer::singleShot(50, [] { QApplication::exit(7); });
    });
    EXPECT_EQ(QApplication::exec(), 7);
    EXPECT_TRUE(hiddenAfterQuit);
    EXPECT_TRUE(hiddenAfterClose);
}

TEST(AppDelegate, AllowedTerminationEndsTheLoop)
{
    QWidget window;
    AppDelegate delegate(&window, true);
    AppDelegate::allowTermination = true;
    QTimer::singleShot(0, [&] { delegate.requestQuit(QuitRequest::userQuit); });
    QTimer::singleShot(5000, [] { QApplication::exit(7); });
    EXPECT_EQ(QApplication::exec(), 0);
    AppDelegate::allowTermination = false;
}

// The shell's request to end (the tray panel's Quit, screenshot mode) passes the policy that
// would only hide the window, and its status is the process's.
TEST(AppDelegate, TheShellsQuitRequestEndsTheLoopWithItsStatus)
{
    QWidget window;
    AppDelegate delegate(&window, /*trayAvailable=*/true);
    QObject::connect(&QuitSignal::shared(), &QuitSignal::quitRequested, &delegate, &AppDelegate::terminate);
    window.show();
    QTimer::singleShot(0, [] { emit QuitSignal::shared().quitRequested(3); });
    QTimer::singleShot(5000, [] { QApplication::exit(7); });
    EXPECT_EQ(QApplication::exec(), 3);
    AppDelegate::allowTermination = false;
}

// A save of the session (a manual one, or the first step of a logout) is not the end of it.
TEST(AppDelegate, ASessionSaveEndsNothing)
{
    QWidget window;
    AppDelegate delegate(&window, true);
    window.show();
    QTimer::singleShot(0, [&] {
        // Only the session manager can make the request's argument; nothing here reads it.
        void* arguments[] = {nullptr, nullptr};
        const QMetaObject& application = QGuiApplication::staticMetaObject;
        const int save = QMetaMethod::fromSignal(&QGuiApplication::commitDataRequest).methodIndex();
        QMetaObject::activate(qApp, &application, save - application.methodOffset(), arguments);
        QTimer::singleShot(50, [] { QApplication::exit(7); });
    });
    EXPECT_EQ(QApplication::exec(), 7);
    EXPECT_TRUE(window.isVisible());
}

// Without a tray, closing the window during a clean ends the program only once the clean is
// over and what it freed is counted and saved.
class QuitDuringCleanTest : public FakeHome {};

TEST_F(QuitDuringCleanTest, ClosingWithoutATrayWaitsForTheCleanToBeCounted)
{
    onlyFakeToolsAreInstalled();
    addTool("npm", gateWait("npm") + "; rm -rf \"$HOME/.npm/_cacache\"");
    makeFile(".npm/_cacache/index", 40'000);
    AppState state;
    state.startScan();
    ASSERT_TRUE(runEventsUntil([&] { return state.phase() == AppPhase::review; }));
    ASSERT_GT(state.sizes().value("pkg-managers"), 0);

    QWidget window;
    AppDelegate delegate(&window, /*trayAvailable=*/false);
    delegate.watchCleans(state);
    window.show();
    state.startClean(QSet<QString> {"pkg-managers"});
    bool cleaningAfterClose = false;
    QTimer release;
    release.setSingleShot(true);
    QObject::connect(&release, &QTimer::timeout, [&] {
        cleaningAfterClose = state.phase() == AppPhase::cleaning;
        EXPECT_TRUE(openGate("npm"));
    });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QApplication::exit(7); });
    QTimer::singleShot(0, [&] {
        window.close();
        release.start(200);
        giveUp.start(20000);
    });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(cleaningAfterClose) << "the close did not end the program at once";
    EXPECT_EQ(state.phase(), AppPhase::done);
    EXPECT_GT(state.cleanedAllTime(), 0);
    EXPECT_EQ(Settings::shared().cleanUps(), 1);
}

class ProgramTest : public FakeHome {};

TEST_F(ProgramTest, SigtermEndsTheProgramWithStatusZero)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(BRIMWICK_BINARY), {});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(ProcessReadiness::waitUntil([&] { return ProcessReadiness::catches(program.processId(), SIGTERM); }))
        << program.readAll().toStdString();
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(ProgramTest, CommandLineModesRunWithoutADisplayOrWindow)
{
    makeFile("folder/data.bin", 2'000'000);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    struct Case {
        QStringList arguments;
        int status;
        const char* output; // empty: nothing on standard output
    };
    // The headless scan wins over the report and prints nothing: it notifies.
    const Case cases[] = {
        {{"--measure", path("folder")}, 0, "data.bin"},
        {{"--scan-notify"}, 0, ""},
        {{"--measure", path("folder"), "--scan-notify"}, 0, ""},
    };
    for (const Case& c : cases) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(BRIMWICK_BINARY), c.arguments);
        ASSERT_TRUE(program.waitForFinished(30000)) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.status) << c.arguments.join(' ').toStdString();
        const QByteArray output = program.readAllStandardOutput();
        if (*c.output)
            EXPECT_TRUE(output.contains(c.output)) << output.toStdString();
        else
            EXPECT_TRUE(output.isEmpty()) << output.toStdString();
    }
}

// A folder that cannot be listed still gives the heading and status 0, with the reason beside it;
// a report that cannot be written is a failure.
TEST_F(ProgramTest, MeasureSaysWhyAFolderHasNoRowsAndFailsWhenTheReportIsLost)
{
    makeFile("plain.txt", 10);
    struct Case {
        QString folder;
        QString outputFile;
        int status;
        const char* heading;
        const char* reason;
    };
    const Case cases[] = {
        {path("missing"), {}, 0, "/missing in ", "No such file or directory"},
        {path("plain.txt"), {}, 0, "/plain.txt in ", "Not a directory"},
        {home(), "/dev/full", 1, "", "could not be written"},
    };
    for (const Case& c : cases) {
        QProcess program;
        if (!c.outputFile.isEmpty())
            program.setStandardOutputFile(c.outputFile);
        program.start(QStringLiteral(BRIMWICK_BINARY), {"--measure", c.folder});
        ASSERT_TRUE(program.waitForFinished(30000)) << c.folder.toStdString();
        EXPECT_EQ(program.exitCode(), c.status) << c.folder.toStdString();
        const QString output = QString::fromUtf8(program.readAllStandardOutput());
        EXPECT_TRUE(output.contains(c.heading)) << output.toStdString();
        EXPECT_EQ(output.count('\n'), c.outputFile.isEmpty() ? 1 : 0) << output.toStdString();
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        EXPECT_TRUE(errors.contains(c.reason)) << errors.toStdString();
    }
}
