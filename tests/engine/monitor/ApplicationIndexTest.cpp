/*
 * Checks how an executable path is matched to an installed application, and how long the list of
 * entries is reused before it is read again. The index gets its entries from a callback and the
 * time as a plain number of seconds, so no test has to wait.
 */
#include "engine/monitor/ApplicationIndex.h"

#include <gtest/gtest.h>

namespace {
Platform::DesktopApplication app(const QString& file, const QString& name, const QStringList& executables)
{
    return {file, name, QStringLiteral("icon"), executables};
}
} // namespace

TEST(ApplicationIndex, NamesTheApplicationOfAnExecutableUnlessEntriesDisagree)
{
    const QList<Platform::DesktopApplication> installed {
        app("/a/firefox.desktop", "Firefox", {"/usr/lib/firefox/firefox"}),
        app("/a/firefox-private.desktop", "Firefox", {"/usr/lib/firefox/firefox"}),
        app("/a/tool.desktop", "Tool", {"/usr/bin/python3.11"}),
        app("/a/other.desktop", "Other", {"/usr/bin/python3.11", "/opt/other/other"}),
    };
    ApplicationIndex index([&] { return installed; });
    // Two entries share this executable but also the name, so they agree and the first one is
    // used.
    EXPECT_EQ(index.application("/usr/lib/firefox/firefox", 0),
              (SystemProbe::Grouping {"/a/firefox.desktop", "Firefox", QStringLiteral("/a/firefox.desktop")}));
    EXPECT_EQ(index.application("/usr/bin/python3.11", 0), std::nullopt) << "shared by two applications";
    // The entry's unshared executable still resolves, although its other one is ambiguous.
    EXPECT_EQ(index.application("/opt/other/other", 0)->name, "Other");
    EXPECT_EQ(index.application("/usr/bin/bash", 0), std::nullopt);
}

TEST(ApplicationIndex, ReadsTheEntriesAgainAtMostOnceAMinute)
{
    int reads = 0;
    QList<Platform::DesktopApplication> installed;
    ApplicationIndex index([&] {
        ++reads;
        return installed;
    });
    EXPECT_EQ(index.application("/opt/new/new", 100), std::nullopt);
    installed.append(app("/a/new.desktop", "New", {"/opt/new/new"}));
    // 159.9 - 100 = 59.9 seconds, just short of a minute, so the old empty list still answers.
    EXPECT_EQ(index.application("/opt/new/new", 159.9), std::nullopt);
    EXPECT_EQ(reads, 1);
    // At exactly 60 seconds the callback runs again and finds the new entry.
    EXPECT_EQ(index.application("/opt/new/new", 160)->name, "New");
    EXPECT_EQ(reads, 2);
}
