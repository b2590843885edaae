#include "platform/PlatformTerms.h"

#include <gtest/gtest.h>

TEST(PlatformTerms, LinuxNamesItsOwnComponents)
{
    using PlatformTerms::Capital;
    const std::pair<QString, QString> cases[] = {
        {PlatformTerms::fileManager(), "File Manager"},
        {PlatformTerms::computer(), "computer"},
        {PlatformTerms::computer(Capital::yes), "Computer"},
        {PlatformTerms::operatingSystem(), "Linux"},
        {PlatformTerms::settingsApp(), "Settings"},
        {PlatformTerms::secretStore(), "keyring"},
        {PlatformTerms::systemMonitor(), "System Monitor"},
        {PlatformTerms::backupDestinationsHint(), "Add a folder, such as one a cloud drive keeps in sync."},
        {PlatformTerms::appFoundByRegistry(), "app found on this computer"},
        {PlatformTerms::appStore(), "a package manager"},
        {PlatformTerms::fullDiskAccess(), "File access"},
        {PlatformTerms::fullDiskAccessGranted(), "Brimwick measures every folder your account can read."},
        {PlatformTerms::fullDiskAccessMissing(), "Folders your account cannot read are left out."},
        {PlatformTerms::statusArea(), "tray"},
        {PlatformTerms::unlabelledDisk(), "Home disk"},
        {PlatformTerms::otherContent(), "Everything else in your home folder"},
    };
    for (const auto& [word, expected] : cases)
        EXPECT_EQ(word.toStdString(), expected.toStdString());
}
