/*
 * Checks the words and column widths of the AI screen by calling its display functions with plain
 * values and hand-made records, without a store, a scan or a widget. Small builders fill in just
 * the fields a test needs. Functions that depend on time take the current time as an argument, and
 * a test reads the clock once and derives its dates from that value, so no age shifts while it
 * runs. Expected strings include the middle dots and trailing spaces, which are part of the
 * result.
 */
#include "ui/screens/ai/AIDisplay.h"
#include "platform/Home.h"
#include "ui/components/DateText.h"

#include <gtest/gtest.h>

using namespace AIDisplay;

namespace {

// The title keeps two rows of the same role apart when filtered lists are compared.
AIProcessGroup group(AIProcessGroup::Role role, const QString& title)
{
    AIProcessGroup row;
    row.role = role;
    row.title = title;
    return row;
}

// The label decides whether the server is an AI one: an empty label makes it one of the "other"
// servers in the count.
AIServer server(int port, const QString& process, const QString& label)
{
    AIServer row;
    row.port = port;
    row.process = process;
    row.label = label;
    row.isAI = !label.isEmpty();
    return row;
}

// Reduces a search result to its ports in the order found, so one comparison checks both which
// servers match and their order.
QList<int> ports(const QList<AIServer>& servers)
{
    QList<int> list;
    for (const AIServer& server : servers)
        list.append(server.port);
    return list;
}

} // namespace

TEST(AIDisplay, TileValuesAndCaptions)
{
    // The CPU value is already a percentage while the GPU value is a fraction of 1: 12.5 and 0.125
    // both read 13%, the half rounded up.
    EXPECT_EQ(cpuValue(12.5), "13%");
    EXPECT_EQ(cpuValue(0.4), "0%");
    // A missing GPU reading shows a dash, which keeps it distinct from an idle 0%.
    EXPECT_EQ(gpuValue(std::nullopt), "\u2014");
    EXPECT_EQ(gpuValue(0.125), "13%");
    EXPECT_EQ(memoryCaption(0), "No AI apps running");
    EXPECT_EQ(memoryCaption(1), "1 AI app running");
    EXPECT_EQ(memoryCaption(2), "2 AI apps running");
    EXPECT_EQ(serversCaption(0), "No AI servers listening");
    EXPECT_EQ(serversCaption(1), "1 AI server listening");
    // While the first argument is false the sizes are ignored, so the three fives do not appear in
    // the text.
    EXPECT_EQ(diskCaption(false, 5, 5, 5), "Sizing models, caches and app data");
    EXPECT_EQ(diskCaption(true, 0, 0, 0), "No AI tools found");
    // The sizes are passed as models, caches, app data. A part of 0 bytes is left out together
    // with its dot, and 1 KB is 1000 bytes.
    EXPECT_EQ(diskCaption(true, 0, 2000, 0), "2 KB cache");
    EXPECT_EQ(diskCaption(true, 3000, 0, 2000), "3 KB models \u00b7 2 KB app data");
}

TEST(AIDisplay, SubtitleWaitsForAScanOfThisRun)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString base = "What AI tools cost this computer";
    EXPECT_EQ(subtitle(true, true, now, now), base + " \u00b7 scanning disk");
    // A scan time alone is not told: the same two hours appear in the next check, where the second
    // argument is true.
    EXPECT_EQ(subtitle(false, false, now.addSecs(-7200), now), base);
    EXPECT_EQ(subtitle(false, true, now.addSecs(-7200), now), base + " \u00b7 disk scanned 2 h ago");
}

TEST(AIDisplay, ColumnWidths)
{
    // The columns share the width less a gap of 16: 1016 leaves 1000, split 600 and 400. At 700
    // the second column holds at 360 and the first gets 684 - 360 = 324. At 300 nothing is left,
    // and the first is 0, not negative.
    const std::pair<int, Columns> cases[] = {{1016, {600, 400}}, {700, {324, 360}}, {300, {0, 360}}};
    for (const auto& [width, expected] : cases)
        EXPECT_EQ(columns(width), expected) << width;
}

TEST(AIDisplay, RunningRowsAndMessages)
{
    const QList<AIProcessGroup> groups {group(AIProcessGroup::Role::tool, "Ollama"),
                                        group(AIProcessGroup::Role::mcp, "github"),
                                        group(AIProcessGroup::Role::tool, "Cursor")};
    EXPECT_EQ(runningRows(groups, RunningFilter::all), groups);
    EXPECT_EQ(runningRows(groups, RunningFilter::tools), (QList<AIProcessGroup> {groups[0], groups[2]}));
    EXPECT_EQ(runningRows(groups, RunningFilter::mcp), QList<AIProcessGroup> {groups[1]});
    // Until the processes have been read the filter makes no difference to the message.
    EXPECT_EQ(runningMessage(false, RunningFilter::mcp), "Reading processes\u2026");
    EXPECT_EQ(runningMessage(true, RunningFilter::mcp), "No MCP servers are running.");
    EXPECT_EQ(runningMessage(true, RunningFilter::tools), "No AI tools are running.");
    // Heat is judged on the exact number, not on the rounded text: 99.5 reads 100% yet is not hot,
    // while 100 is.
    const std::tuple<double, QString, bool> cpu[]
        = {{99.5, "100%", false}, {100, "100%", true}, {0.5, "1%", false}, {0.49, "0%", false}};
    for (const auto& [percent, text, hot] : cpu) {
        EXPECT_EQ(cpuText(percent), text) << percent;
        EXPECT_EQ(cpuIsHot(percent), hot) << percent;
    }
    EXPECT_EQ(memoryText(0), "0 KB");
}

TEST(AIDisplay, ServerSearch)
{
    const QList<AIServer> servers {server(80, "nginx", ""), server(8080, "node", "Open WebUI"), server(1080, "ssh", ""),
                                   server(11434, "ollama", "Ollama")};
    // The colon ties the search to the start of a port: ":80" finds 80 and 8080 but not 1080.
    // Names match without regard to case, and a query of spaces alone counts as no query.
    const std::pair<QString, QList<int>> cases[] = {
        {":80", {80, 8080}},    {"ollama", {11434}},           {"  ", {80, 8080, 1080, 11434}},
        {"OPEN webui", {8080}}, {"", {80, 8080, 1080, 11434}}, {"nothing", {}},
    };
    for (const auto& [query, expected] : cases)
        EXPECT_EQ(ports(serverRows(servers, query)), expected) << query.toStdString();
    EXPECT_EQ(serversCount(servers), "2 AI \u00b7 2 other");
    EXPECT_EQ(serversMessage(false, 0), "Reading ports\u2026");
    EXPECT_EQ(serversMessage(true, 0), "Nothing is listening on a local port.");
    // The second argument tells an unmatched search (4 servers exist) from a computer with no
    // servers at all.
    EXPECT_EQ(serversMessage(true, 4), "No server matches the search.");
}

TEST(AIDisplay, AgeFactsAndLocation)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Ages count elapsed periods of 24 hours, so 23 hours is "today" at whatever time the test
    // runs. A date one hour ahead is "today" too. Months are 30 days and begin at 60 days; years
    // begin at 730, so 729 days still reads as 24 months.
    const std::pair<qint64, QString> ages[] = {
        {-3600, "today"},
        {23 * 3600, "today"},
        {25 * 3600, "yesterday"},
        {59 * 86400, "59 days ago"},
        {60 * 86400, "2 months ago"},
        {729 * 86400, "24 months ago"},
        {730 * 86400, "2 years ago"},
    };
    for (const auto& [seconds, text] : ages)
        EXPECT_EQ(DateText::age(now.addSecs(-seconds), now), text) << seconds;

    // This one item is carried through the checks below, so what an earlier step sets, such as the
    // file count and the date, is still in later results.
    AIItem item;
    // The count is exact up to 9,999; from 10,000 on it is followed by a plus sign.
    const std::pair<int, QString> files[]
        = {{1, "1 file \u00b7 "}, {9999, "9,999 files \u00b7 "}, {10000, "10,000+ files \u00b7 "}};
    for (const auto& [count, text] : files) {
        item.files = count;
        EXPECT_EQ(facts(item, now), text) << count;
    }
    item.files = 2;
    item.date = now.addSecs(-25 * 3600);
    EXPECT_EQ(facts(item, now), "2 files \u00b7 downloaded yesterday \u00b7 ");

    EXPECT_EQ(location(item), "");
    const QString home = Platform::homeFolder();
    item.paths = {home + "/.ollama/a", "/b", "/c"};
    EXPECT_EQ(location(item), "~/.ollama/a and 2 more");
    item.paths = {home + "x/y"};
    EXPECT_EQ(location(item), home + "x/y") << "the home is replaced only at a path boundary";
    // Reached through a link: where the files really are.
    item.paths = {home + "/.ollama/models/blobs/a", home + "/.ollama/models/blobs/b"};
    // Linked folders take the place of the paths, and of the two here the first is named.
    item.linkedFolders = {home + "/dotfiles/models/blobs", "/srv/models"};
    EXPECT_EQ(location(item), "~/dotfiles/models/blobs (through a link)");
    // The orphaned downloads of a store with a manifest that could not be read stay.
    item.unreadableStore = true;
    EXPECT_EQ(facts(item, now),
              "2 files \u00b7 downloaded yesterday \u00b7 kept: a manifest could not be read \u00b7 ");
    // The "kept" words need the unreadable store flag and an empty ollamaDir; filling in the
    // latter takes them away although the flag stays set.
    item.ollamaDir = home + "/.ollama/models";
    EXPECT_EQ(facts(item, now), "2 files \u00b7 downloaded yesterday \u00b7 ") << "a model of that store can be ticked";
}

TEST(AIDisplay, SummariesFallBack)
{
    AIToolUsage usage;
    AIItem model;
    model.kind = AIKind::models;
    model.bytes = 3000;
    AIItem data = model;
    data.kind = AIKind::appData;
    data.bytes = 2000;
    usage.items = {model, data};
    // Three wordings of the same usage, from the fullest down: count with sizes, sizes alone,
    // count alone.
    EXPECT_EQ(summaries(usage),
              (QStringList {"2 items \u00b7 3 KB models \u00b7 2 KB app data", "3 KB models \u00b7 2 KB app data",
                            "2 items"}));
    usage.items = {model};
    EXPECT_EQ(summaries(usage).first(), "1 item \u00b7 3 KB models");
}

TEST(AIDisplay, TitlesAndNote)
{
    EXPECT_EQ(confirmationTitle(1), "Move 1 item to Trash?");
    EXPECT_EQ(confirmationTitle(1200), "Move 1,200 items to Trash?");
    EXPECT_EQ(staleTitle(0), "Nothing older than 90 days");
    EXPECT_EQ(staleTitle(3), "Select 3 older than 90 days");
    EXPECT_EQ(selectionText(2, 4000), "2 selected \u00b7 4 KB");
    // The plain note is the base of the longer ones: further sentences are appended to it, the one
    // on kept files before the one on access.
    const QString note = diskNote({}, false);
    EXPECT_TRUE(note.startsWith("Caches are safe to clear.")) << note.toStdString();
    EXPECT_FALSE(note.contains("Full Disk Access"));
    EXPECT_FALSE(note.contains("kept"));
    const QString kept = " Some Ollama model files are kept because a manifest could not be read.";
    EXPECT_EQ(diskNote({}, true), note + kept);
    const QString access = " Not counted without Full Disk Access: sandboxed data of Draw Things.";
    EXPECT_EQ(diskNote({"Draw Things"}, false), note + access);
    EXPECT_EQ(diskNote({"Draw Things"}, true), note + kept + access);
    // Separators and the last "and" depend on the locale, so the expected list is built by QLocale
    // instead of being written out.
    const QString three = QLocale().createSeparatedList({"A", "B", "C"});
    EXPECT_TRUE(diskNote({"A", "B", "C"}, false).endsWith("sandboxed data of " + three + "."));
}

// The end of a disk scan is told with the "On disk" tile's caption; a Trash run with the words
// the log tells it with, unless paths stayed: the failure alert tells that.
TEST(AIDisplay, ResultsAreToldWithTheCaptionAndTheLogsWords)
{
    EXPECT_EQ(scanFinished(0, 0, 0), "Scan finished: No AI tools found");
    EXPECT_EQ(scanFinished(12'000'000'000, 300'000'000, 0), "Scan finished: 12 GB models \u00b7 300 MB cache");
    // Items, bytes freed, failed paths, expected words. The last case has items and bytes to tell,
    // so its empty text comes from the one failed path.
    const std::tuple<qsizetype, qint64, qsizetype, QString> moves[] = {
        {1, 600'000, 0, "1 item, 600 KB moved to Trash"},
        {3, 4'200'000'000, 0, "3 items, 4.2 GB moved to Trash"},
        {2, 600'000, 1, ""},
    };
    for (const auto& [items, freed, failed, words] : moves)
        EXPECT_EQ(movedText(items, freed, failed), words) << items << " " << failed;
}
