/*
 * Runs a Google Test case again in a child process of the same binary, which leaves the shared
 * mount table between fork and exec, and turns the child's outcome into the outer test's. An
 * environment variable marks the child, so inside() is true there and the test body goes on
 * instead of starting another run. The outcome comes back through the exit status, the JSON report
 * and the merged output. Mounts keeps the targets it mounted and detaches them in reverse.
 */
#include "PrivateMounts.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace PrivateMounts {

namespace {

const char* const insideKey = "BRIMWICK_TEST_PRIVATE_MOUNTS";
// The inner process's status when it could not get a table of its own: it never ran the test.
constexpr int noTableStatus = 77;
// Only a hung inner run reaches this; a test takes seconds.
constexpr int innerRunLimitMs = 300'000;

// Runs in the new process between fork and exec: system calls only, nothing that allocates.
void enterOwnTable()
{
    static const char noNamespace[] = "no private mount table here: a mount namespace of its own was refused\n";
    static const char notPrivate[] = "no private mount table here: \"/\" cannot be made private (in a chroot it is "
                                     "no mount point)\n";
    const bool unshared = ::unshare(CLONE_NEWNS) == 0;
    // The order matters: the mount call runs only once unshare has succeeded, or it would change
    // the propagation of the machine's own mounts. Without MS_PRIVATE, mounts made under a shared
    // "/" would still travel back to the table this one was copied from.
    if (!unshared || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        const char* const why = unshared ? notPrivate : noNamespace;
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, why, ::strlen(why));
        ::_exit(noTableStatus);
    }
}

// The inner run's record of the one test, from Google Test's JSON report; empty when it is not there.
QJsonObject testRecord(const QString& reportPath)
{
    QFile report(reportPath);
    if (!report.open(QIODevice::ReadOnly))
        return {};
    const QJsonArray suites = QJsonDocument::fromJson(report.readAll()).object().value("testsuites").toArray();
    for (const QJsonValue& suite : suites) {
        for (const QJsonValue& test : suite.toObject().value("testsuite").toArray())
            return test.toObject();
    }
    return {};
}

bool mountAt(QList<QByteArray>& targets, const QByteArray& target, const char* source, const char* type,
             unsigned long flags)
{
    if (::mount(source, target.constData(), type, flags, nullptr) != 0)
        return false;
    // Only a mount that was made is noted, so the destructor undoes nothing else.
    targets.append(target);
    return true;
}

} // namespace

bool inside()
{
    return qEnvironmentVariableIsSet(insideKey);
}

void runCurrentTestInside()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name
        = QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(test->name());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString reportPath = folder.path() + QStringLiteral("/report.json");

    QProcess inner;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(insideKey), QStringLiteral("1"));
    inner.setProcessEnvironment(environment);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    inner.setChildProcessModifier(enterOwnTable);
    inner.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + name, QStringLiteral("--gtest_output=json:") + reportPath});
    ASSERT_TRUE(inner.waitForStarted()) << inner.errorString().toStdString();
    if (!inner.waitForFinished(innerRunLimitMs)) {
        inner.kill();
        inner.waitForFinished();
        FAIL() << "the run inside a private mount table did not end:\n" << inner.readAll().toStdString();
    }
    const std::string output = inner.readAll().toStdString();
    if (inner.exitStatus() == QProcess::NormalExit && inner.exitCode() == noTableStatus)
        GTEST_SKIP() << output;
    const QJsonObject record = testRecord(reportPath);
    // A crash before the report is written, or a filter that matches no test, leaves an empty
    // record. It holds no failures either, so without this check a run of nothing could pass.
    ASSERT_EQ(record.value("name").toString(), QString::fromUtf8(test->name())) << output;
    // A skipped test also exits with 0 and would otherwise count as passed.
    if (record.value("result").toString() == QLatin1String("SKIPPED"))
        GTEST_SKIP() << output;
    EXPECT_EQ(inner.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(inner.exitCode(), 0) << output;
    EXPECT_FALSE(record.contains("failures")) << output;
}

Mounts::~Mounts()
{
    // The last mount goes first, since it may lie inside an earlier one. MNT_DETACH takes a mount
    // out of the tree even while a file on it is still open.
    for (auto target = targets_.crbegin(); target != targets_.crend(); ++target)
        ::umount2(target->constData(), MNT_DETACH);
}

bool Mounts::bind(const QString& source, const QString& target)
{
    return mountAt(targets_, QFile::encodeName(target), QFile::encodeName(source).constData(), nullptr, MS_BIND);
}

bool Mounts::tmpfs(const QString& target)
{
    return mountAt(targets_, QFile::encodeName(target), "none", "tmpfs", 0);
}

} // namespace PrivateMounts
