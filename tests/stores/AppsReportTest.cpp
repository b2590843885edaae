/*
 * Pins down the text AppsReport::lines produces, once for empty input and once for a small made-up
 * home, by comparing the whole output. The second test puts bundles and ~/Library entries on disk,
 * describes the apps and leftovers by hand, lets AppScanner::scanPaths record the state of their
 * paths, and then builds the report. The sizes written by hand drive the printed totals, while the
 * real files decide which library paths get a dry-run line.
 */
#include "stores/AppsReport.h"
#include "engine/apps/SurveyFixture.h"

class AppsReportTest : public SurveyFixture {};

TEST_F(AppsReportTest, EverythingEmptyIsThreeHeadings)
{
    // The headings stay when there is nothing to list, and a size of zero prints as "0 KB". The
    // third argument is echoed as the Full Disk Access value.
    EXPECT_EQ(AppsReport::lines({}, {}, true, {}, QDateTime::currentDateTimeUtc()),
              QStringList({"== Applications: 0, 0 KB (Full Disk Access: true)", "== Leftovers: 0, 0 KB",
                           "== Left out of leftovers: 0"}));
}

TEST_F(AppsReportTest, TheReportListsRefusalsDryRunsLeftoversAndWhatWasLeftOut)
{
    // The same instant dates the leftover and the report, so the age comes out as exactly three
    // days.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString editor = TestBundles::makeBundleWithID(systemApp("Editor.app"), "com.acme.editor");
    makeFile("Library/Caches/com.acme.editor/data", 100);
    const QString preferences = makeFile("Library/Preferences/com.acme.editor.plist", 100);
    makeFile("Library/Caches/com.gone.tool/data", 100);
    makeFile("Library/Application Support/com.orphan.x/data", 100);
    // Every bundle is there: a dry run checks what it would move as the move itself does.
    makeDir("root/Applications/Bad\nName.app");
    // The three numbers of an entry are the total, the bundle and the library part: for Editor
    // 1,512,000 = 1,500,000 + 12,000. The heading adds the totals, 3,000,000 + 1,512,000 =
    // 4,512,000, and prints 4.5 MB.
    QList<AppInfo> apps = {
        {systemApp("Notes.app"),
         "Notes",
         "com.apple.Notes",
         "4.11",
         3'000'000,
         2'000'000,
         1'000'000,
         {library("Containers/com.apple.Notes"), library("Preferences/com.apple.Notes\u202e\\x.plist")},
         std::nullopt},
        {editor,
         "Editor",
         "com.acme.editor",
         "2.1",
         1'512'000,
         1'500'000,
         12'000,
         {library("Caches/com.acme.editor"), library("Logs/Editor"), preferences},
         std::nullopt},
        {systemApp("Bad\nName.app"), "Bad\nName", "com.evil.\x1b[2J", "1\u2028", 0, 0, 0, {}, std::nullopt},
        {"/opt/Tool.app", "Tool", "", "", 0, 0, 0, {}, std::nullopt},
    };
    // The sizes add up to 11,000 bytes, the "11 KB" of the heading. Without a date the line says
    // that no matching app is installed instead of giving an age.
    QList<AppLeftover> leftovers = {
        {"Gone Tool", "com.gone.tool", {library("Caches/com.gone.tool")}, 9'000, now.addDays(-3)},
        {"com.orphan.x", "com.orphan.x", {library("Application Support/com.orphan.x")}, 2'000, std::nullopt},
    };
    // What the scan read of each path: a removal acts only on what still is as it read it.
    for (AppInfo& app : apps)
        app.scanned = AppScanner::scanPaths(QStringList {app.path} + app.libraryPaths);
    for (AppLeftover& leftover : leftovers)
        leftover.scanned = AppScanner::scanPaths(leftover.paths);
    const QStringList skipped = {"com.maker.y: app found on this computer", "back\\slash: \u009b31m"};
    // Notes is refused, so its library paths are listed without a dry run. Logs/Editor gets no
    // line because it was never created, and Tool is skipped for its location. A backslash in the
    // data is doubled, so an escaped character cannot be confused with literal text.
    EXPECT_EQ(AppsReport::lines(apps, leftovers, false, skipped, now).join('\n'),
              QStringList({
                              "== Applications: 4, 4.5 MB (Full Disk Access: false)",
                              "Notes | com.apple.Notes | v4.11 | bundle 2 MB + library 1 MB",
                              "    refused: Notes is made by Apple and stays.",
                              "    library: ~/Library/Containers/com.apple.Notes",
                              "    library: ~/Library/Preferences/com.apple.Notes\\u202e\\\\x.plist",
                              "Editor | com.acme.editor | v2.1 | bundle 1.5 MB + library 12 KB",
                              "    [dry run] would move to Trash: ~/root/Applications/Editor.app",
                              "    [dry run] would move to Trash: ~/Library/Caches/com.acme.editor",
                              "    [dry run] would move to Trash: ~/Library/Preferences/com.acme.editor.plist",
                              "Bad\\nName | com.evil.\\x1b[2J | v1\\u2028 | bundle 0 KB + library 0 KB",
                              "    [dry run] would move to Trash: ~/root/Applications/Bad\\nName.app",
                              "Tool |  | v | bundle 0 KB + library 0 KB",
                              "    [skip] /opt/Tool.app is outside Applications and ~/Library",
                              "== Leftovers: 2, 11 KB",
                              "Gone Tool | last seen installed 3 d ago | 9 KB",
                              "    [dry run] would move to Trash: ~/Library/Caches/com.gone.tool",
                              "com.orphan.x | no matching app installed | 2 KB",
                              "    [dry run] would move to Trash: ~/Library/Application Support/com.orphan.x",
                              "== Left out of leftovers: 2",
                              "    com.maker.y: app found on this computer",
                              "    back\\\\slash: \\u009b31m",
                          })
                  .join('\n'));
}
