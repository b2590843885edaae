/*
 * Checks how a display name is read from machine-info text and how a test can override it.
 */
#include "platform/MachineName.h"

#include <gtest/gtest.h>

TEST(MachineName, PrettyHostnameOfMachineInfo)
{
    // Quotes and backslash escapes are resolved, the last assignment wins, and an empty value
    // counts as no name.
    const struct {
        QByteArray text;
        std::optional<QString> name;
    } cases[] = {
        {"PRETTY_HOSTNAME=\"Anna's Laptop\"\nICON_NAME=computer-laptop\n", "Anna's Laptop"},
        {"PRETTY_HOSTNAME='Work \"Box\"'\n", "Work \"Box\""},
        {"PRETTY_HOSTNAME=\"say \\\"hi\\\" \\\\ \\$HOME\"\n", "say \"hi\" \\ $HOME"},
        {"PRETTY_HOSTNAME=Plain\n", "Plain"},
        {"# PRETTY_HOSTNAME=Commented\nCHASSIS=laptop\n", std::nullopt},
        {"PRETTY_HOSTNAME=\"\"\n", std::nullopt},
        {"PRETTY_HOSTNAME=First\nPRETTY_HOSTNAME=\"Second\"\n", "Second"},
        {"NOT_PRETTY_HOSTNAME=x\n", std::nullopt},
        {"", std::nullopt},
        {"PRETTY_HOSTNAME=\"Caf\xc3\xa9\"", QString::fromUtf8("Caf\xc3\xa9")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::prettyHostname(c.text), c.name) << c.text.toStdString();
}

TEST(MachineName, TheSeamStandsInForAMachineWithoutAName)
{
    // Passing nullopt is itself an override, meaning a nameless machine, so ending the override
    // takes a separate reset.
    Platform::setMachineDisplayNameForTesting(std::nullopt);
    EXPECT_EQ(Platform::machineDisplayName(), std::nullopt);
    Platform::setMachineDisplayNameForTesting(QStringLiteral("box"));
    EXPECT_EQ(Platform::machineDisplayName(), QStringLiteral("box"));
    // Otherwise the name "box" could reach later tests in this process.
    Platform::resetMachineDisplayNameForTesting();
}
