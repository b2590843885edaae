/*
 * Pins the exact wording that Linux gives to the platform-dependent terms.
 */
#include "platform/PlatformTerms.h"

#include <gtest/gtest.h>

TEST(PlatformTerms, LinuxNamesItsOwnComponents)
{
    using Platform::PlatformTerms::Capital;
    // Whole strings are compared, so case and punctuation count: the full sentences end with a
    // full stop, the short labels do not. The word for the computer is lower case unless
    // Capital::yes is passed.
    const std::pair<QString, QString> cases[] = {
        {Platform::PlatformTerms::fileManager(), "File Manager"},
        {Platform::PlatformTerms::computer(), "computer"},
        {Platform::PlatformTerms::computer(Capital::yes), "Computer"},
        {Platform::PlatformTerms::operatingSystem(), "Linux"},
        {Platform::PlatformTerms::settingsApp(), "Settings"},
        {Platform::PlatformTerms::secretStore(), "keyring"},
        {Platform::PlatformTerms::systemMonitor(), "System Monitor"},
        {Platform::PlatformTerms::backupDestinationsHint(), "Add a folder, such as one a cloud drive keeps in sync."},
        {Platform::PlatformTerms::appFoundByRegistry(), "app found on this computer"},
        {Platform::PlatformTerms::appStore(), "a package manager"},
        {Platform::PlatformTerms::fullDiskAccess(), "File access"},
        {Platform::PlatformTerms::fullDiskAccessGranted(), "Brimwick measures every folder your account can read."},
        {Platform::PlatformTerms::fullDiskAccessMissing(), "Folders your account cannot read are left out."},
        {Platform::PlatformTerms::statusArea(), "tray"},
        {Platform::PlatformTerms::unlabelledDisk(), "Home disk"},
        {Platform::PlatformTerms::otherContent(), "Everything else in your home folder"},
    };
    // The rows carry no label, so the compared text is what identifies a failing term. As
    // std::string it is printed in readable form.
    for (const auto& [word, expected] : cases)
        EXPECT_EQ(word.toStdString(), expected.toStdString());
}
