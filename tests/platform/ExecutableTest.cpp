/*
 * Feeds executable paths through the testing override and checks the bundle path derived from
 * each.
 */
#include "platform/Executable.h"
#include "support/FakeHome.h"

using ExecutableTest = FakeHome;

TEST_F(ExecutableTest, TheBundleIsTheNearestAppFolderElseTheExecutablesFolder)
{
    // Of nested .app folders the innermost wins, a folder named just .app counts as well, and a
    // relative path has no bundle.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {"/opt/Brimwick.app/Contents/MacOS/brimwick", "/opt/Brimwick.app"},
        {"/opt/Suite.app/Contents/Helpers/Tool.app/Contents/MacOS/tool", "/opt/Suite.app/Contents/Helpers/Tool.app"},
        {"/usr/bin/brimwick", "/usr/bin"},
        {"/opt/.app/brimwick", "/opt/.app"},
        {"/brimwick", "/"},
        {"build/brimwick", std::nullopt},
    };
    for (const auto& [executable, bundle] : cases) {
        Platform::setExecutablePathForTesting(executable);
        EXPECT_EQ(Platform::bundlePath(), bundle) << executable.toStdString();
    }
}
