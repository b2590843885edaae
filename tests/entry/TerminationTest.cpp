#include "support/Bundles.h"
#include "support/FakeHome.h"
#include "support/ProcessReadiness.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sched.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Tells when a folder is opened (read without waiting).
class OpenWatch {
public:
    explicit OpenWatch(const QString& folder)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ >= 0 && inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN | IN_ONLYDIR) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~OpenWatch()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool works() const { return fd_ >= 0; }
    bool opened() const
    {
        alignas(inotify_event) char events[4096];
        return ::read(fd_, events, sizeof events) > 0;
    }

private:
    int fd_;
};

// The first processor this process may run on: the program runs there alone, as on a machine
// with one core.
int firstProcessor()
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed))
            return cpu;
    }
    return -1;
}

} // namespace

class TerminationTest : public FakeHome {};

// SIGTERM while the scans run ends the program, also on one core, where Qt's global pool has a
// single thread: no step the exit would wait for keeps it. The applications live outside the
// home, so the first to open their folder is the applications survey.
TEST_F(TerminationTest, SigtermDuringTheScansEndsTheProgramOnOneCore)
{
    QTemporaryDir system;
    ASSERT_TRUE(system.isValid());
    for (int app = 0; app < 8; ++app) {
        const QString vendor = QStringLiteral("Vendor%1").arg(app % 2);
        const QString id = QStringLiteral("com.vendor%1.app%2").arg(app % 2).arg(app);
        TestBundles::makeBundle(system.filePath(QStringLiteral("Applications/App %1.app").arg(app)),
                                TestBundles::xmlWithStrings({{"CFBundleIdentifier", id},
                                                             {"CFBundleName", vendor + QStringLiteral(" App")}}));
        makeDir("Library/Application Support/" + vendor + QStringLiteral("/App %1").arg(app));
        makeFile("Library/Preferences/" + id + ".plist", 1);
    }
    for (int orphan = 0; orphan < 10; ++orphan)
        makeDir(QStringLiteral("Library/Caches/com.maker%1.product").arg(orphan));
    OpenWatch watch(system.filePath("Applications"));
    if (!watch.works())
        GTEST_SKIP() << "inotify is not available";

    makeDir("run");
    QFile::setPermissions(path("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_RUNTIME_DIR", path("run"));
    environment.insert("BRIMWICK_TEST_APPS_ROOT", system.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home());
    const int cpu = firstProcessor();
    program.setChildProcessModifier([cpu] {
        cpu_set_t only;
        CPU_ZERO(&only);
        if (cpu >= 0) {
            CPU_SET(cpu, &only);
            sched_setaffinity(0, sizeof only, &only);
        }
    });
    program.start(QStringLiteral(BRIMWICK_BINARY), {"--shot", "apps", "a.png", "600", "--scan"});
    ASSERT_TRUE(program.waitForStarted());
    const bool surveying = ProcessReadiness::waitUntil([&] { return watch.opened() || program.waitForFinished(0); });
    if (program.state() == QProcess::NotRunning)
        GTEST_SKIP() << "no screenshot run without a display here: " << program.readAllStandardError().toStdString();
    ASSERT_TRUE(surveying) << "the applications survey never began";

    program.terminate();
    // Only a bound on a hang: the program ends within moments.
    ASSERT_TRUE(program.waitForFinished(30000)) << "still running after SIGTERM";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(path("a.png")));
}
