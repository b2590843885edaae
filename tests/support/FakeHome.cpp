/*
 * Redirects a test's view of the user's account into a temporary folder and puts everything back
 * afterwards. SetUp creates the home, saves the environment variables it is about to change, then
 * points them at the temporary folder or clears them; TearDown resets the process-wide test hooks
 * and restores the saved values, and the destructor deletes the tree. In between, the helpers fill
 * the home with files of known size and the tools folder with shell scripts, which a test can hold
 * back and release through gate files. The tools folder comes into being, and into use, only when
 * a helper first asks for it.
 */
#include "FakeHome.h"

#include "engine/ai/AICatalog.h"
#include "platform/ToolRunner.h"
#include "engine/common/ActivityLog.h"
#include "engine/common/FileActions.h"
#include "engine/monitor/SpeedTest.h"
#include "engine/services/ServiceAddresses.h"
#include "engine/services/UpdateCheck.h"
#include "engine/services/UsageStats.h"
#include "platform/AtomicFile.h"
#include "platform/Deletion.h"
#include "platform/Executable.h"
#include "platform/FolderReader.h"
#include "platform/FullDiskAccess.h"
#include "platform/MachineName.h"
#include "platform/Mounts.h"
#include "platform/Notifications.h"
#include "platform/ReadOnlyFile.h"
#include "platform/RunningApplications.h"
#include "platform/SecretStore.h"
#include "platform/SystemRoot.h"
#include "platform/Trash.h"
#include "platform/Volume.h"
#include "stores/AIStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The variables saved before a test and restored after it. One that SetUp or a test changes has to
// be listed here, or its value leaks into the tests that follow in the same process.
const char* const kEnvNames[] = {"HOME",
                                 "XDG_CONFIG_HOME",
                                 "XDG_DATA_HOME",
                                 "XDG_CACHE_HOME",
                                 "XDG_DATA_DIRS",
                                 "BRIMWICK_APPS_SEEN",
                                 "BRIMWICK_TEST_APPS_ROOT",
                                 "DBUS_SESSION_BUS_ADDRESS",
                                 "BRIMWICK_TEST_USAGE_BASE",
                                 "BRIMWICK_TEST_GITHUB_API",
                                 "BRIMWICK_TEST_GITHUB_WEB",
                                 "BRIMWICK_AI_HOME",
                                 "BRIMWICK_AI_DEBUG",
                                 "GIT_ASKPASS",
                                 "SSH_ASKPASS"};
// Addresses a test run may be pointed at; none is set unless a test sets it.
const char* const kTestAddressNames[]
    = {"BRIMWICK_TEST_USAGE_BASE", "BRIMWICK_TEST_GITHUB_API", "BRIMWICK_TEST_GITHUB_WEB"};

// Returning 0 keeps the walk going when an entry cannot be removed, so one stubborn name does not
// leave the rest behind.
int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    ::remove(path);
    return 0;
}

} // namespace

// FTW_DEPTH visits a folder after its contents, because remove() takes only empty folders, and
// FTW_PHYS removes a symbolic link itself instead of following it. `root_` is still alive here, as
// members are destroyed after this body.
FakeHome::~FakeHome()
{
    // By bytes: QTemporaryDir removes through QString names, and a name that is not UTF-8 would
    // keep it and everything above it in the temporary folder. Mounts are not crossed.
    ::nftw(QFile::encodeName(root_.path()).constData(), removeEntry, 32, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
}

void FakeHome::SetUp()
{
    ASSERT_TRUE(root_.isValid());
    home_ = root_.path() + QStringLiteral("/home");
    ASSERT_TRUE(QDir().mkpath(home_));
    for (const char* name : kEnvNames) {
        // Unset and set-but-empty are kept apart: nullopt makes TearDown unset the variable, while
        // an empty value is put back as empty.
        savedEnv_[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    }
    qputenv("HOME", home_.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home_ + "/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home_ + "/.local/share").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home_ + "/.cache").toLocal8Bit());
    // Places the applications subsystem would otherwise take from the developer's environment.
    qunsetenv("BRIMWICK_APPS_SEEN");
    qunsetenv("BRIMWICK_TEST_APPS_ROOT");
    qunsetenv("BRIMWICK_AI_HOME");
    qunsetenv("BRIMWICK_AI_DEBUG");
    // No password prompt program of the developer's desktop starts from a test's git run.
    qunsetenv("GIT_ASKPASS");
    qunsetenv("SSH_ASKPASS");
    AIStore::resetForTesting();
    ActivityLog::shared().clearForTesting();
    // The system's data folders (installed applications' desktop entries) stay out of reach.
    qputenv("XDG_DATA_DIRS", (root_.path() + "/share").toLocal8Bit());
    for (const char* name : kTestAddressNames)
        qunsetenv(name);
    // A bus nobody listens on: no test reaches the desktop's own session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + root_.path() + "/no-bus").toLocal8Bit());
    // A new store for each test, so no secret outlives the test that saved it. The fixture keeps a
    // share of it, which is what `secrets()` hands out.
    secrets_ = std::make_shared<MemorySecretStore>();
    Platform::setSecretStoreForTesting(secrets_);
}

void FakeHome::TearDown()
{
    // These hooks belong to the whole process, not to the fixture. They are reset even where SetUp
    // never touched them, since a test may have set them itself; a new hook needs its reset here
    // too.
    Platform::setToolFolderForTesting(QString());
    Platform::setProcRootForTesting(QString());
    Platform::setUntrashableForTesting({});
    Platform::setRefusedFoldersForTesting({});
    Platform::setUnreadableForTesting({});
    Platform::setFullDiskAccessForTesting(std::nullopt);
    Platform::resetMachineDisplayNameForTesting();
    AICatalog::setSystemApplicationsForTesting(QString());
    UsageStats::resetForTesting();
    ActivityLog::shared().clearForTesting();
    Platform::setUnremovableForTesting({});
    Platform::setMountInfoForTesting(std::nullopt);
    FileActions::setBeforeActingForTesting({});
    Platform::setSystemRootForTesting(QString());
    SpeedTest::setOriginForTesting(QString());
    Platform::setVolumeSpaceForTesting(std::nullopt);
    SpeedTest::setIdleTimeoutForTesting(0);
    SpeedTest::setWindowForTesting(0);
    Platform::setUnwritableForTesting({});
    Platform::setExecutablePathForTesting(std::nullopt);
    Platform::setNotificationWaitForTesting(std::nullopt);
    ServiceAddresses::resetForTesting();
    UpdateCheck::setTimeoutForTesting(std::nullopt);
    Platform::setSecretStoreForTesting(nullptr);
    AIStore::resetForTesting();
    for (const auto& [name, value] : savedEnv_) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

QString FakeHome::path(const QString& relative) const
{
    // An empty `relative` gives the home itself, without a trailing slash.
    return relative.isEmpty() ? home_ : home_ + '/' + relative;
}

QString FakeHome::makeDir(const QString& relative) const
{
    const QString full = path(relative);
    // A failed expectation is recorded but does not stop the test, so the path is returned even
    // when the folder could not be made.
    EXPECT_TRUE(QDir().mkpath(full)) << full.toStdString();
    return full;
}

QString FakeHome::makeFile(const QString& relative, qint64 bytes) const
{
    return makeFile(relative, QByteArray(bytes, 'x'));
}

QString FakeHome::makeFile(const QString& relative, const QByteArray& contents) const
{
    const QString full = path(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << full.toStdString();
    file.write(contents);
    return full;
}

QString FakeHome::makeAllocatedFile(const QString& relative, qint64 bytes) const
{
    const QString full = path(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    const int fd = ::open(QFile::encodeName(full).constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0) << full.toStdString();
    // Reserves the disk blocks without writing data, so even a large file costs little time, and
    // unlike a sparse file it really occupies its space.
    EXPECT_EQ(::posix_fallocate(fd, 0, bytes), 0);
    struct stat info {};
    ::fstat(fd, &info);
    ::close(fd);
    // st_blocks counts units of 512 bytes whatever the file system's block size: 8192 bytes must
    // show as 16. A size that is no multiple of the file system's block would be rounded up and
    // fail here.
    EXPECT_EQ(static_cast<qint64>(info.st_blocks) * 512, bytes) << full.toStdString();
    return full;
}

bool FakeHome::hardLink(const QString& from, const QString& to) const
{
    QDir().mkpath(QFileInfo(path(to)).absolutePath());
    // link() does not replace an existing file, so a `to` that is already there gives false.
    return ::link(QFile::encodeName(path(from)).constData(), QFile::encodeName(path(to)).constData()) == 0;
}

QString FakeHome::toolsDir()
{
    // The first call creates the folder and registers it with the tool runner; later calls only
    // return the path. A test that never asks for it leaves the runner's normal search in place.
    if (tools_.isEmpty()) {
        tools_ = root_.path() + QStringLiteral("/tools");
        QDir().mkpath(tools_);
        Platform::setToolFolderForTesting(tools_);
    }
    return tools_;
}

QString FakeHome::addTool(const QString& name, const QString& scriptBody)
{
    const QString full = toolsDir() + '/' + name;
    QFile file(full);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("#!/bin/sh\n" + scriptBody.toUtf8() + "\n");
    // The text is still in QFile's buffer until the close writes it out, and Linux refuses to
    // execute a file that is open for writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                        | QFile::ReadOther | QFile::ExeOther);
    return full;
}

void FakeHome::onlyFakeToolsAreInstalled()
{
    // The script looks only in the tools folder: `which git` prints the path there if an
    // executable of that name exists, and exits with 1 otherwise. It denies knowing `which`
    // itself, though that file is there too.
    addTool(QStringLiteral("which"),
            QStringLiteral("[ \"$1\" != which ] && [ -x \"%1/$1\" ] && { echo \"%1/$1\"; exit 0; }\nexit 1")
                .arg(toolsDir()));
}

QString FakeHome::gateWait(const QString& name)
{
    // Checks every 20 ms. Both placeholders are filled in a single pass, so a percent sign in the
    // folder's path is not taken for a placeholder.
    return QStringLiteral("while [ ! -e '%1/%2.gate' ]; do sleep 0.02; done").arg(toolsDir(), name);
}

bool FakeHome::openGate(const QString& name)
{
    // Opening for writing creates the file, and the temporary QFile closes it at once. Its
    // existence is the whole signal, so it stays empty, and a gate opened before the tool starts
    // lets it straight through.
    return QFile(toolsDir() + '/' + name + QStringLiteral(".gate")).open(QIODevice::WriteOnly);
}
