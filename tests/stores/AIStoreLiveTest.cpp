/*
 * Drives AIStore's live sampling and its printed reports with a sample source the tests control.
 * HeldSource counts a call and then blocks on a semaphore, so a test can look at the store while a
 * sample is in flight and decide when it lands. The tests run events until the store's state shows
 * that a step is done. The last test also scans a made-up model folder and checks the text written
 * to standard output.
 */
#include "engine/ai/AICatalog.h"
#include "stores/AIStore.h"
#include "support/EventLoop.h"
#include "support/FakeHome.h"
#include "support/OllamaFiles.h"

#include <QRegularExpression>
#include <QSemaphore>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

// A live source that counts its samples and holds each one until the test lets it go.
struct HeldSource {
    // Shared pointers let the closure given to the store and the test's own HeldSource use one
    // counter and one gate, however often the closure is copied.
    std::shared_ptr<std::atomic<int>> taken = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<QSemaphore> gate = std::make_shared<QSemaphore>(0);
    AILiveSample sample;

    AIStore::LiveSource source() const
    {
        // The sample is copied when source() is called, so it has to be filled in before that;
        // later changes to the member do not reach the store.
        return [taken = taken, gate = gate, sample = sample] {
            ++*taken;
            // Each release lets one sample through, and a release made early is kept for the next
            // one. The count goes up before this wait, so a test can see that a sample has begun
            // while it is still held.
            gate->acquire();
            return sample;
        };
    }
};

AIServer server(int port, const QString& label, AIServer::Bind bind = AIServer::Bind::local)
{
    AIServer row;
    row.port = port;
    row.pid = 40;
    row.process = "python3";
    row.label = label;
    row.isAI = !label.isEmpty();
    row.bind = bind;
    return row;
}

} // namespace

class AIStoreLive : public FakeHome {
protected:
    void TearDown() override
    {
        gate_.release(100);
        FakeHome::TearDown();
    }

    QSemaphore gate_;
};

TEST_F(AIStoreLive, OneTimerAndAtMostOneSampleInFlight)
{
    HeldSource held;
    AIStore ai(nullptr, held.source());
    ai.stopLive();
    EXPECT_FALSE(ai.hasLiveTimer());

    ai.startLive();
    ai.startLive();
    EXPECT_TRUE(ai.hasLiveTimer());
    EXPECT_EQ(ai.findChildren<QTimer*>().size(), 1);
    ASSERT_TRUE(runEventsUntil([&] { return *held.taken == 1; }));
    // Both calls arrive while the first sample is held and are dropped, not queued: the count
    // stays at 1 even after that sample is let go.
    ai.liveTick();
    ai.refreshLive();
    // The condition never comes true, so this just runs events for 100 ms, giving an extra sample
    // time to show up in the count.
    runEventsUntil([] { return false; }, 100);
    EXPECT_EQ(*held.taken, 1);

    held.gate->release();
    ASSERT_TRUE(runEventsUntil([&] { return ai.liveSampled() && !ai.sampling(); }));
    bool visible = false;
    ai.setVisibility([&] { return visible; });
    ai.liveTick();
    runEventsUntil([] { return false; }, 100);
    EXPECT_EQ(*held.taken, 1) << "nothing is sampled while no window can be seen";
    visible = true;
    ai.liveTick();
    ASSERT_TRUE(runEventsUntil([&] { return *held.taken == 2; }));
    held.gate->release();
    ASSERT_TRUE(runEventsUntil([&] { return !ai.sampling(); }));

    ai.stopLive();
    EXPECT_FALSE(ai.hasLiveTimer());
    ai.startLive();
    EXPECT_TRUE(ai.hasLiveTimer());
    held.gate->release();
    ASSERT_TRUE(runEventsUntil([&] { return *held.taken == 3 && !ai.sampling(); }));
    ai.stopLive();
}

TEST_F(AIStoreLive, SampleIsPublishedAndReported)
{
    AIProcessGroup tool;
    tool.role = AIProcessGroup::Role::tool;
    tool.toolID = "ollama";
    tool.title = "Ollama";
    tool.detail = "ollama serve";
    tool.count = 3;
    tool.cpu = 12.9;
    tool.memory = 2'500'000;
    AIProcessGroup mcp = tool;
    mcp.role = AIProcessGroup::Role::mcp;
    mcp.title = "filesystem";
    mcp.detail = "npx";
    mcp.count = 1;
    mcp.cpu = 0.4;
    mcp.memory = 0;
    HeldSource held;
    // The last two values are the totals in the report's heading. Percentages lose their fraction:
    // 13.3 prints as 13%, and the tool's 12.9 as 12%.
    held.sample = {{tool, mcp}, {server(11434, "Ollama"), server(8000, "", AIServer::Bind::all)}, 2'500'000, 13.3};
    AIStore ai(nullptr, held.source());
    held.gate->release();
    ai.refreshLive();
    ASSERT_TRUE(runEventsUntil([&] { return ai.liveSampled(); }));

    // The second group carries the same toolID but has the mcp role, so only the tool is named as
    // running. The unlabelled server on port 8000 is left out of the labels, yet servers() still
    // holds it.
    EXPECT_EQ(ai.runningNames(), QStringList {"Ollama"});
    EXPECT_EQ(ai.serverLabels(), QStringList {"Ollama :11434"});
    EXPECT_EQ(ai.servers().size(), 2);
    EXPECT_TRUE(ai.isRunning(*AICatalog::tool(QString("ollama"))));
    EXPECT_FALSE(ai.isRunning(*AICatalog::tool(QString("lmstudio"))));
    EXPECT_EQ(ai.liveReport(),
              "== AI live sample: 2.5 MB, 13% CPU ==\n"
              "  tool Ollama \u00d73  12%  2.5 MB  [ollama serve]\n"
              "  MCP  filesystem \u00d71  0%  0 KB  [npx]\n"
              "  :11434 python3 Ollama local ai=true\n"
              "  :8000 python3  all ai=false");
}

// "dump" prints the live report after the first sample only, and the disk report after every
// scan: each item with the paths it alone would move, four at most.
TEST_F(AIStoreLive, DumpPrintsReports)
{
    qputenv("BRIMWICK_AI_DEBUG", "dump");
    AIStore::resetForTesting();
    AICatalog::setSystemApplicationsForTesting(makeDir("../SystemApplications"));
    const QString store = path(".ollama/models");
    // Three blobs and a manifest make four paths, the most a report line shows; five blobs and a
    // manifest make six, which is cut short. The models share no blob, so removing either one
    // takes all of its files.
    QStringList four;
    QStringList six;
    for (char c : {'1', '2', '3'})
        four.append(OllamaFiles::digest(c));
    for (char c : {'4', '5', '6', '7', '8'})
        six.append(OllamaFiles::digest(c));
    for (const QString& digest : four + six)
        OllamaFiles::blob(store, digest, 150'000);
    OllamaFiles::blob(store, OllamaFiles::digest('f'), 150'000); // no model's: an orphan
    OllamaFiles::manifest(store, "four/latest", four);
    OllamaFiles::manifest(store, "six/latest", six);

    HeldSource held;
    held.gate->release(10);
    AIStore ai(nullptr, held.source());
    testing::internal::CaptureStdout();
    ai.scanDisk();
    ASSERT_TRUE(runEventsUntil([&] { return ai.diskScanned(); }));
    // The live sample starts only after the first scan has ended, so the output has to begin with
    // the disk report.
    ai.refreshLive();
    ASSERT_TRUE(runEventsUntil([&] { return ai.liveSampled(); }));
    ai.refreshLive();
    ASSERT_TRUE(runEventsUntil([&] { return *held.taken == 2 && !ai.sampling(); }));
    ai.scanDisk();
    // diskScanned() already came true with the first scan, so the end of the second is read from
    // diskScanning().
    ASSERT_TRUE(runEventsUntil([&] { return !ai.diskScanning(); }));
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());

    EXPECT_EQ(out.count("== AI disk scan: "), 2) << out.toStdString();
    EXPECT_EQ(out.count("== AI live sample: "), 1) << out.toStdString();
    EXPECT_TRUE(out.startsWith("== AI disk scan: ")) << out.toStdString();
    const QString storeShown = "~/.ollama/models";
    const QString fourManifest = storeShown + "/manifests/registry.ollama.ai/library/four/latest";
    QStringList fourPaths {fourManifest};
    // A blob's file name is its digest with a dash in place of the colon.
    for (const QString& digest : four)
        fourPaths.append(storeShown + "/blobs/" + QString(digest).replace(':', '-'));
    EXPECT_TRUE(out.contains("      alone would trash 4: " + fourPaths.join(" | ") + "\n")) << out.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression("      alone would trash 6: [^\n]* \\| \u2026\n")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression("  \\[models\\] four:latest  [^\n]*  4 files  \\d{4}-\\d\\d-\\d\\d "
                                                "\\d\\d:\\d\\d:\\d\\d \\+0000\n")))
        << out.toStdString();
    EXPECT_TRUE(
        out.contains(QRegularExpression("  \\[cache\\] Unfinished and orphaned downloads  150 KB  1 files  -\n")))
        << out.toStdString();
    EXPECT_TRUE(out.contains("needs Full Disk Access: []\n")) << out.toStdString();
    // The files were written moments ago, so no model reaches the age limit.
    EXPECT_TRUE(out.contains("== Dry run, models older than 90 days: 0 items, 0 KB, 0 paths ==\n"))
        << out.toStdString();
    // Two models and the orphan group are 3 items, with 4 + 6 + 1 = 11 paths. Nine blobs of
    // 150,000 bytes come to 1.35 MB before the manifests, shown as 1.4 MB.
    EXPECT_TRUE(out.contains("== Dry run, every model and cache: 3 items, 1.4 MB, 11 paths ==\n")) << out.toStdString();
    // Paths are printed with ~ for the home, so its real location must not appear anywhere in the
    // output.
    EXPECT_FALSE(out.contains(home())) << out.toStdString();
}
