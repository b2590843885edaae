/*
 * Checks Platform::runningApplicationIDs() in two ways: against a real process started from a
 * made-up bundle, and against a fake process folder whose entries hold exe links. Both tests build
 * their bundles under the fake home. In each, the program's own identifier heads the list, and
 * other applications are found through the bundle that holds their executable.
 */
#include "platform/RunningApplications.h"
#include "support/Bundles.h"
#include "support/FakeHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

using TestBundles::makeBundle;
using TestBundles::makeBundleWithID;

class RunningApplicationsTest : public FakeHome {};

TEST_F(RunningApplicationsTest, AProgramStartedFromABundleRunsThatApplicationUntilItEnds)
{
    // An identifier of this process's own: another test run's copy of this test may run beside it.
    const QString id = QStringLiteral("com.Acme.Sleepy%1").arg(QCoreApplication::applicationPid());
    const QString bundle = makeBundle(path("Applications/Sleepy.app"),
                                      TestBundles::toBinary(TestBundles::xmlWithStrings({{"CFBundleIdentifier", id}})));
    const QString executable = bundle + "/Contents/MacOS/sleepy";
    makeDir("Applications/Sleepy.app/Contents/MacOS");
    // A real copy is needed, as the system reports a process's executable with symbolic links
    // resolved: a link here would show up as the system's own sleep, outside the bundle.
    ASSERT_TRUE(QFile::copy("/bin/sleep", executable));
    ASSERT_TRUE(QFile::setPermissions(executable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    EXPECT_FALSE(Platform::runningApplicationIDs().contains(id));
    QProcess sleepy;
    sleepy.start(executable, {"60"});
    ASSERT_TRUE(sleepy.waitForStarted());
    const QStringList running = Platform::runningApplicationIDs();
    EXPECT_EQ(running.first(), "com.vantrell.brimwick");
    EXPECT_TRUE(running.contains(id));

    sleepy.kill();
    // kill() only sends the signal; waiting for the end also reaps the process, so no entry for it
    // is left when the list is read again.
    ASSERT_TRUE(sleepy.waitForFinished());
    EXPECT_FALSE(Platform::runningApplicationIDs().contains(id));
}

TEST_F(RunningApplicationsTest, OnlyExecutablesInsideABundlesMacOSFolderCount)
{
    makeBundleWithID(path("Fake.app"), "com.acme.fake");
    makeBundleWithID(path("Other.app"), "com.acme.other");
    makeBundleWithID(path("Gone.app"), "com.acme.replaced");
    makeBundle(path("Plain.app"), TestBundles::xmlWithStrings({{"CFBundleName", "Plain"}}));
    makeBundleWithID(path("Outer.app/Contents/Helpers/Helper.app"), "com.acme.helper");
    makeBundleWithID(path("Outer.app"), "com.acme.outer");
    makeBundleWithID(path("Upper.APP"), "com.acme.upper");
    const struct {
        const char* process;
        QString executable;
    } table[] = {
        {"101", path("Fake.app/Contents/MacOS/fake")},
        {"102", path("Gone.app/Contents/MacOS/gone (deleted)")}, // replaced since it started: same application
        {"103", path("Other.app/Contents/Resources/tool")},
        {"104", path("Plain.app/Contents/MacOS/plain")}, // a bundle without an identifier
        {"105", path("Outer.app/Contents/Helpers/Helper.app/Contents/MacOS/helper")},
        {"106", path("Upper.APP/Contents/MacOS/upper")},
        {"107", path("Fake.app/Contents/MacOS")},
        {"0108", path("Fake.app/Contents/MacOS/other")}, // not a process number
        {"self", path("Other.app/Contents/MacOS/other")},
        {"9", path("Other.app/Contents/MacOS/other")}, // ordered by number, not by name
    };
    const QString proc = makeDir("proc");
    for (const auto& row : table) {
        makeDir(QStringLiteral("proc/") + row.process);
        // A link can be made to a target that does not exist, such as the one ending in
        // "(deleted)", so the lookup has to work from the link's text.
        ASSERT_TRUE(QFile::link(row.executable, proc + "/" + row.process + "/exe"));
    }
    makeDir("proc/110"); // a process whose executable cannot be read
    Platform::setProcRootForTesting(proc);

    // After the program's own identifier come 9, 101, 102 and 105 in number order; as text, 9
    // would come last. Process 105 counts for Helper.app, the innermost bundle, and not for
    // Outer.app around it. Process 106 is absent because an ending of .APP does not make a bundle.
    EXPECT_EQ(Platform::runningApplicationIDs(),
              QStringList({"com.vantrell.brimwick", "com.acme.other", "com.acme.fake", "com.acme.replaced",
                           "com.acme.helper"}));
}
