/*
 * Drives the AI screen and its rows with real store objects and checks what is shown, ticked and
 * moved. Some tests write files into a fake home, show the view, which starts the disk scan, and
 * turn the event loop until the store's flags say that the work is over. Others hand a made-up
 * scan to the store and need no files. Questions to the user are answered by a hook. The
 * application folder, the alert hook and the icon cache belong to the whole process, so tests set
 * them up or allow for earlier use. A view is destroyed before the store and monitor it was built
 * on.
 */
#include "ui/screens/ai/AIView.h"
#include "engine/ai/AICatalog.h"
#include "engine/clean/Engine.h"
#include "engine/common/ActivityLog.h"
#include "engine/common/PathDisplay.h"
#include "platform/Home.h"
#include "platform/Trash.h"
#include "stores/AIStore.h"
#include "stores/MonitorStore.h"
#include "support/Bundles.h"
#include "support/EventLoop.h"
#include "support/FakeHome.h"
#include "support/OllamaFiles.h"
#include "ui/WidgetTest.h"
#include "ui/components/CheckBox.h"
#include "ui/components/ConfirmAlert.h"
#include "ui/components/IconTile.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"
#include "ui/components/LazyList.h"
#include "ui/components/LinkButton.h"
#include "ui/components/ScrollColumn.h"
#include "ui/components/Segmented.h"
#include "ui/components/kit/Transition.h"
#include "ui/screens/ai/AIPieces.h"
#include "ui/screens/ai/AIRows.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QGraphicsEffect>
#include <QImageWriter>
#include <QScrollBar>

#include <memory>
#include <optional>

class AIViewTest : public WidgetTest {};

// A narrow row still shows the tool's size: the summary gives way first.
TEST_F(AIViewTest, ToolRowKeepsItsSizeInView)
{
    AIStore ai;
    AIToolUsage usage;
    usage.tool = *AICatalog::tool(QString("ollama"));
    AIItem item;
    item.id = "ollama:x";
    item.kind = AIKind::models;
    item.bytes = 44'700'000'000;
    item.files = 5;
    // A long path competes with the size for the 600 points of the row.
    item.paths = {home() + "/.ollama/models/manifests/registry.ollama.ai/library/some/very-long-model-name-tag"};
    usage.items = {item};
    // Both kinds of row are held to the same rule, each in a list of its own.
    for (QWidget* row : {AIRows::toolRow(ai, usage, true, [](std::optional<bool>) {}), AIRows::itemRow(ai, item)}) {
        ScrollColumn list;
        list.setRows({row});
        list.resize(600, 300);
        list.show();
        QApplication::processEvents();
        bool sizeShown = false;
        for (const KitText* text : row->findChildren<KitText*>()) {
            // Being visible is not enough: a text squeezed to no width, or pushed past the right
            // edge at 600, still counts as visible in Qt.
            if (text->text() == "44.7 GB")
                sizeShown = text->isVisible() && text->width() > 0 && text->geometry().right() <= 600;
        }
        EXPECT_TRUE(sizeShown) << row->minimumSizeHint().width() << " " << row->width();
    }
}

// The whole flow on a fake home: the screen scans when shown, a model is ticked and moved to
// the Trash after the confirmation, and the screen's store scans again.
TEST_F(AIViewTest, TickAModelAndMoveItToTheTrash)
{
    // Points the application lookup at an empty folder beside the fake home, so programs installed
    // on the computer running the test do not enter into it.
    AICatalog::setSystemApplicationsForTesting(makeDir("../SystemApplications"));
    const QString store = path(".ollama/models");
    // Each model has a blob of its own, so moving m involves no file that n needs.
    OllamaFiles::blob(store, OllamaFiles::digest('a'), 600'000);
    OllamaFiles::blob(store, OllamaFiles::digest('b'), 600'000);
    const QString manifest = OllamaFiles::manifest(store, "m/latest", {OllamaFiles::digest('a')});
    OllamaFiles::manifest(store, "n/latest", {OllamaFiles::digest('b')});
    makeFile(".cache/huggingface/hub/models--org--name/blobs/weights", 1'200'000);

    // The sampler returns an empty sample, which keeps the processes and servers of the computer
    // running the test out of the screen.
    AIStore ai(nullptr, [] { return AILiveSample {}; });
    MonitorStore monitor;
    // Made on the heap because the test deletes it while it is shown and then looks at the
    // monitor, which must outlive it.
    auto* view = new AIView(ai, monitor);
    view->resize(1132, 640);
    view->show();
    // A shown view counts as one client of the monitor; the end of this test follows that count
    // through hiding, showing and deletion.
    EXPECT_EQ(monitor.clients(), 1);
    ASSERT_TRUE(runEventsUntil([&] { return ai.diskScanned(); }));
    std::optional<AIItem> model;
    for (const AIItem& item : ai.allItems()) {
        // The manifest at m/latest is listed under the name m:latest. The item is copied, so it
        // stays usable after the loop.
        if (item.name == "m:latest")
            model = item;
    }
    ASSERT_TRUE(model);
    ai.toggle(*model);
    std::optional<QString> asked;
    // Stands in for the user: it notes the title and confirms, so no alert waits for a click.
    ConfirmAlert::setAnswerForTesting([&](const ConfirmAlert::Question& question) {
        asked = question.title;
        return true;
    });
    KitButton* trash = nullptr;
    for (KitButton* button : view->findChildren<KitButton*>()) {
        // The text is compared together with visibility, as a hidden button is still found among
        // the children.
        if (button->isVisibleTo(view) && button->text() == "Move to Trash")
            trash = button;
    }
    ASSERT_TRUE(trash);
    trash->click();
    // The question was asked within click(), so the hook can go now; it refers to variables of
    // this test and must not outlive them.
    ConfirmAlert::setAnswerForTesting(std::nullopt);
    EXPECT_EQ(asked, "Move 1 item to Trash?");
    // The rescan follows the move, so both flags must be down before the files, the log and the
    // selection are checked.
    ASSERT_TRUE(runEventsUntil([&] { return !ai.trashing() && !ai.diskScanning(); }));
    // The manifest file is itself called "latest", and it keeps that name in the Trash.
    EXPECT_TRUE(QFile::exists(Platform::trashFolder() + "/files/latest"));
    EXPECT_FALSE(QFile::exists(manifest));
    const QStringList log = ActivityLog::shared().lines();
    ASSERT_FALSE(log.isEmpty());
    // The summary of the run stands first in the log; the moved paths have lines of their own, in
    // the display form of the path.
    EXPECT_TRUE(log.first().startsWith("[trash] AI usage: 1 item, ")) << log.first().toStdString();
    EXPECT_TRUE(log.contains("[trash] " + Engine::displayPath(manifest)));
    EXPECT_TRUE(ai.selection().isEmpty());

    view->hide();
    EXPECT_EQ(monitor.clients(), 0);
    // One removal too many must leave the count at 0. If it fell to -1, the next show would bring
    // it to 0 instead of 1.
    monitor.removeClient();
    EXPECT_EQ(monitor.clients(), 0);
    view->show();
    EXPECT_EQ(monitor.clients(), 1);
    // Deleting a view that is still shown also gives up its client, without a hide() first.
    delete view;
    EXPECT_EQ(monitor.clients(), 0);
}

// A move the system refused is told once in the kit's alert, which clears the store's failure:
// later changes of the store do not bring it back. By the time it opens, the rescan that shows
// what is left has started.
TEST_F(AIViewTest, RefusedMoveIsToldOnceInTheAlert)
{
    AICatalog::setSystemApplicationsForTesting(makeDir("../SystemApplications"));
    const QString store = path(".ollama/models");
    const QString blob = OllamaFiles::blob(store, OllamaFiles::digest('a'), 600'000);
    OllamaFiles::blob(store, OllamaFiles::digest('b'), 600'000);
    OllamaFiles::manifest(store, "m/latest", {OllamaFiles::digest('a')});
    OllamaFiles::manifest(store, "n/latest", {OllamaFiles::digest('b')});
    // The model consists of two paths, its manifest and its blob. Refusing the blob alone gives
    // the "1 of 2" in the message below.
    Platform::setUntrashableForTesting({blob});

    AIStore ai(nullptr, [] { return AILiveSample {}; });
    MonitorStore monitor;
    AIView view(ai, monitor);
    view.resize(1132, 640);
    view.show();
    ASSERT_TRUE(runEventsUntil([&] { return ai.diskScanned(); }));
    for (const AIItem& item : ai.allItems()) {
        if (item.name == "m:latest")
            ai.toggle(item);
    }
    ASSERT_EQ(ai.selection().size(), 1);
    // Empty until the failure alert comes, which tells "the alert never came" apart from "no scan
    // was running".
    std::optional<bool> scanningWhenTold;
    ConfirmAlert::setAnswerForTesting([&](const ConfirmAlert::Question& question) {
        // Both questions are recorded in order: the confirmation at 0, the failure alert at 1.
        asked.append(question);
        if (question.title == "Not everything was moved")
            scanningWhenTold = ai.diskScanning();
        return true;
    });
    ScreenProbe::click(ScreenProbe::button(view, "Move to Trash"));
    // Waiting for the second question matters, because the scan flag is also down before the move
    // has begun.
    ASSERT_TRUE(runEventsUntil([&] { return asked.size() == 2 && !ai.diskScanning(); }));

    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(scanningWhenTold, true);
    EXPECT_EQ(asked.at(1).title, "Not everything was moved");
    EXPECT_EQ(asked.at(1).message, "1 of 2 could not be moved to the Trash. The Log lists each one.");
    EXPECT_EQ(asked.at(1).confirmTitle, "OK");
    EXPECT_EQ(ai.trashFailure(), std::nullopt);
    ai.scanDisk();
    ASSERT_TRUE(runEventsUntil([&] { return !ai.diskScanning(); }));
    EXPECT_EQ(asked.size(), 2);
}

// At the window's narrowest the running list's heading shows whole; the filter beside it draws
// its options closer instead.
TEST_F(AIViewTest, TheRunningHeadingShowsWholeAtTheNarrowestWindow)
{
    AICatalog::setSystemApplicationsForTesting(makeDir("../SystemApplications"));
    AIStore ai(nullptr, [] { return AILiveSample {}; });
    MonitorStore monitor;
    AIView view(ai, monitor);
    view.resize(992, 600);
    view.show();
    ASSERT_TRUE(runEventsUntil([&] { return ai.diskScanned(); }));
    // Lets the layout settle after the scan's changes before widths are measured.
    QApplication::processEvents();
    const QList<KitText*> texts = view.findChildren<KitText*>();
    const auto heading = std::find_if(texts.begin(), texts.end(),
                                      [](KitText* text) { return text->text() == QStringLiteral("RUNNING NOW"); });
    ASSERT_NE(heading, texts.end());
    // A text given less than its size hint would be cut short.
    EXPECT_GE((*heading)->width(), (*heading)->sizeHint().width());
    const Segmented* filter = view.findChild<Segmented*>();
    ASSERT_TRUE(filter);
    EXPECT_LT(filter->width(), filter->sizeHint().width()) << "the filter gave way";
    // Giving way has a floor: the filter ends between its minimum and its preferred width.
    EXPECT_GE(filter->width(), filter->minimumSizeHint().width());
}

// Each tool's application is looked up once per run: a miss stays a miss even when the
// application appears later, and an installed application's icon takes the symbol's place.
TEST_F(AIViewTest, ToolIconLooksEachToolUpOnce)
{
    const QString applications = makeDir("../SystemApplications");
    AICatalog::setSystemApplicationsForTesting(applications);
    // The cache lives as long as the process: only tools no earlier test asked for are used.
    QList<AITool> unasked;
    for (const AITool& tool : AICatalog::tools()) {
        // A tool without application names has nothing to look up, and one already in the cache
        // would give its old answer whatever this test installs.
        if (!tool.apps.isEmpty() && !ToolIcon::icons().contains(tool.id))
            unasked.append(tool);
    }
    ASSERT_GE(unasked.size(), 2);
    const AITool& missing = unasked.at(0);
    const AITool& installed = unasked.at(1);
    // Builds an application bundle under the tool's first application name. Its property list
    // names the icon "AppIcon", which stands for the AppIcon.icns written to Resources.
    const auto install = [&](const AITool& tool) {
        const QString bundle = TestBundles::makeBundle(applications + "/" + tool.apps.first(),
                                                       TestBundles::xmlWithStrings({{"CFBundleIconFile", "AppIcon"}}));
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // Writing icns needs Qt's image plugin for that format. A failure here returns from the
        // lambda only; the test itself goes on.
        ASSERT_TRUE(QImageWriter(&buffer, "icns").write(image));
        TestBundles::writeFile(bundle + "/Contents/Resources/AppIcon.icns", buffer.data());
    };
    // Earlier tests may have filled the cache, so the check at the end counts from here and not
    // from zero.
    const qsizetype before = ToolIcon::icons().size();

    std::unique_ptr<QWidget> first(ToolIcon::make(missing, 30));
    EXPECT_TRUE(qobject_cast<IconTile*>(first.get()));
    // The application now exists where the lookup would find it, so a second symbol tile for this
    // tool can only come from the remembered miss.
    install(missing);
    install(installed);
    std::unique_ptr<QWidget> again(ToolIcon::make(missing, 30));
    EXPECT_TRUE(qobject_cast<IconTile*>(again.get())) << "the miss is remembered";
    std::unique_ptr<QWidget> icon(ToolIcon::make(installed, 30));
    EXPECT_FALSE(qobject_cast<IconTile*>(icon.get()));
    EXPECT_EQ(icon->size(), QSize(30, 30));
    // Without a tool there is nothing to remember: this call gets the symbol and adds no entry,
    // hence two new entries and not three.
    std::unique_ptr<QWidget> none(ToolIcon::make(std::nullopt, 30));
    EXPECT_TRUE(qobject_cast<IconTile*>(none.get()));
    EXPECT_EQ(ToolIcon::icons().size(), before + 2);
    // value() also returns a null icon for an absent key. That the miss is stored at all is shown
    // by the count above.
    EXPECT_TRUE(ToolIcon::icons().value(missing.id).isNull());
    EXPECT_FALSE(ToolIcon::icons().value(installed.id).isNull());
}

namespace {

// Finds a shown link by its exact title, or returns null. Hidden links are passed over, so null
// also serves to check that the screen does not offer one at the moment.
LinkButton* link(const QWidget& root, const QString& title)
{
    for (LinkButton* candidate : root.findChildren<LinkButton*>()) {
        if (candidate->text() == title && candidate->isVisible())
            return candidate;
    }
    return nullptr;
}

// Makes an item that has no file on disk. Its id is "tool:name", the form in which the tests
// compare selections. Without daysOld the date stays unset, which is the undated case. The size is
// a fixed 2 MB, so two ticked items add up to 4 MB.
AIItem madeItem(const QString& toolID, const QString& name, AIKind kind, std::optional<int> daysOld = std::nullopt)
{
    AIItem item;
    item.id = toolID + ":" + name;
    item.toolID = toolID;
    item.name = name;
    item.kind = kind;
    item.bytes = 2'000'000;
    item.files = 1;
    if (daysOld)
        item.date = QDateTime::currentDateTimeUtc().addDays(-*daysOld);
    item.paths = {"/nowhere/" + toolID + "/" + name};
    return item;
}

AIToolUsage madeUsage(const AITool& tool, QList<AIItem> items)
{
    AIToolUsage usage;
    usage.tool = tool;
    usage.items = std::move(items);
    return usage;
}

// The AI screen, shown at its usual size, over a disk scan handed straight to its store.
struct ShownScan {
    explicit ShownScan(const AIDiskScan& scan)
        : ai(nullptr, [] { return AILiveSample {}; })
    {
        // The scan is in the store before the view is built, so the view starts out with its rows.
        ai.applyForTesting(scan);
        view.emplace(ai, monitor);
        view->resize(1132, 640);
        view->show();
    }

    AIStore ai;
    MonitorStore monitor;
    // Optional so that it can be built after the scan is applied. Declared last so that it is
    // destroyed first, before the store and monitor it uses.
    std::optional<AIView> view;
};

} // namespace

// With 20 tools of 500 items all open, only the rows near the view exist; scrolling to the end
// makes the last ones and lets the first go.
TEST_F(AIViewTest, DiskListMakesOnlyTheRowsInSight)
{
    AIDiskScan scan;
    for (const AITool& tool : AICatalog::tools()) {
        QList<AIItem> items;
        for (int index = 0; index < 500; ++index)
            items.append(madeItem(tool.id, "item " + QString::number(index), AIKind::cache));
        scan.tools.append(madeUsage(tool, items));
    }
    // The row count below is worked out from 20 tools: 20 * (1 + 500) = 10,020 rows with all of
    // them open.
    ASSERT_EQ(scan.tools.size(), 20);
    ShownScan shown(scan);
    AIView& view = *shown.view;
    ScreenProbe::click(link(view, "Expand all"));
    QApplication::processEvents();

    LazyList* list = view.diskList();
    ASSERT_EQ(list->count(), 20 * 501);
    // The most rows that may exist: those that fit in the viewport plus a margin above and below,
    // and 2 more for rows cut at either end.
    const int inSight = (list->viewport()->height() + 2 * LazyList::margin) / AIRows::itemRowHeight + 2;
    // Counts the row widgets alive now. Rows let go wait for a deferred delete, so those events
    // are sent first; otherwise dying rows would be counted too.
    const auto made = [&] {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Every row has one tick box: counting them counts the row widgets that exist.
        const qsizetype boxes = list->findChildren<CheckBox*>().size();
        EXPECT_EQ(boxes, list->builtRows().size());
        return boxes;
    };
    // A lower bound, as an empty list would pass the upper one.
    EXPECT_GT(made(), 5);
    EXPECT_LE(made(), inSight);
    EXPECT_TRUE(list->builtRow(0));

    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_LE(made(), inSight);
    // builtRow gives null for a row that has no widget at the moment, which after scrolling to the
    // end must hold for the first.
    EXPECT_FALSE(list->builtRow(0));
    QWidget* last = list->builtRow(list->count() - 1);
    ASSERT_TRUE(last);
    EXPECT_TRUE(ScreenProbe::shows(*last, "item 499"));
    // A built row may lie in the margin outside the view, so its rectangle is mapped into the
    // viewport to show that it is really in sight.
    EXPECT_TRUE(list->viewport()->rect().intersects(QRect(last->mapTo(list->viewport(), QPoint()), last->size())));
}

// A click opens a tool's row in place: the same row turns its chevron down while its items fade
// in, and a second click closes it.
TEST_F(AIViewTest, ToolRowOpensInPlace)
{
    const AITool ollama = *AICatalog::tool(QString("ollama"));
    AIDiskScan scan;
    scan.tools = {madeUsage(
        ollama, {madeItem("ollama", "first", AIKind::models, 1), madeItem("ollama", "second", AIKind::models, 2)})};
    ShownScan shown(scan);
    AIView& view = *shown.view;
    QApplication::processEvents();
    // Kept to compare with the row after the click: a row made anew would bring a new chevron, and
    // there would be no turn to see.
    QWidget* row = view.diskList()->builtRow(0);
    ASSERT_TRUE(row);
    Chevron* chevron = row->findChild<Chevron*>();
    ASSERT_TRUE(chevron);
    EXPECT_EQ(chevron->angle(), 0);

    // On for this stretch only. The second click below comes with animations off again and expects
    // the chevron at 0 at once.
    Kit::setAnimationsEnabled(true);
    ScreenProbe::click(row);
    EXPECT_EQ(view.diskList()->builtRow(0), row);
    // isOpen() gives the state being turned to and changes at once, while angle() follows over
    // time; both are checked during the turn.
    EXPECT_TRUE(chevron->isOpen());
    // The tool's row and its two items.
    ASSERT_EQ(view.diskList()->count(), 3);
    QWidget* item = view.diskList()->builtRow(1);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->graphicsEffect()) << "fading in";
    EXPECT_LT(chevron->angle(), 90) << "turning";
    // The fade's effect must be gone as well as the turn finished: an item at rest carries no
    // graphics effect.
    EXPECT_TRUE(runEventsUntil([&] { return chevron->angle() == 90 && !item->graphicsEffect(); }));
    Kit::setAnimationsEnabled(false);

    ScreenProbe::click(row);
    EXPECT_EQ(view.diskList()->count(), 1);
    EXPECT_EQ(chevron->angle(), 0);
    EXPECT_TRUE(view.expanded().isEmpty());
}

// Models older than 90 days enable the stale-model button, which ticks exactly them and opens
// their tools.
TEST_F(AIViewTest, StaleModelButtonTicksTheOldModels)
{
    const AITool ollama = *AICatalog::tool(QString("ollama"));
    const AITool huggingFace = *AICatalog::tool(QString("huggingface"));
    AIDiskScan scan;
    // The ages lie on both sides of the limit: 91 days counts, 89 does not. The undated model and
    // the cache of 400 days are left out, the first for want of a date, the second because it is
    // not a model.
    scan.tools
        = {madeUsage(ollama,
                     {madeItem("ollama", "old", AIKind::models, 91), madeItem("ollama", "recent", AIKind::models, 89),
                      madeItem("ollama", "undated", AIKind::models)}),
           madeUsage(huggingFace,
                     {madeItem("huggingface", "older", AIKind::models, 400),
                      madeItem("huggingface", "old cache", AIKind::cache, 400)})};
    ShownScan shown(scan);
    AIStore& ai = shown.ai;
    AIView& view = *shown.view;
    QApplication::processEvents();

    // The count in the title is itself a check: "old" and "older" make 2. The link is found by
    // that text, so another count gives null here.
    LinkButton* stale = link(view, "Select 2 older than 90 days");
    ASSERT_TRUE(stale);
    EXPECT_TRUE(stale->isEnabled());
    ScreenProbe::click(stale);
    EXPECT_EQ(ai.selection(), QSet<QString>({"ollama:old", "huggingface:older"}));
    EXPECT_EQ(view.expanded(), QSet<QString>({"ollama", "huggingface"}));
    // Two items of 2,000,000 bytes each.
    EXPECT_TRUE(ScreenProbe::shows(view, "2 selected \u00b7 4 MB"));
}

// A tool with only app data cannot be ticked from its own row: its tick box is dim, says why,
// and opens the row; a tool with models ticks them.
TEST_F(AIViewTest, ToolTickBoxOfAToolWithOnlyAppData)
{
    AIStore ai;
    const struct {
        AIKind kind;
        bool dim;
        QString tooltip;
    } cases[] = {
        {AIKind::appData, true, "This tool only has app data. Tick it on its own row."},
        {AIKind::models, false, "Ticks this tool's models and caches. App data is ticked on its own row."},
    };
    for (const auto& [kind, dim, tooltip] : cases) {
        AIToolUsage usage;
        usage.tool = *AICatalog::tool(QString("ollama"));
        AIItem item;
        item.id = "ollama:only";
        item.toolID = "ollama";
        item.kind = kind;
        item.bytes = 1000;
        item.paths = {path(".ollama/only")};
        usage.items = {item};
        // The outer optional tells whether the row called back at all, the inner one is the value
        // it passed.
        std::optional<std::optional<bool>> opened;
        std::unique_ptr<QWidget> row(
            AIRows::toolRow(ai, usage, false, [&](std::optional<bool> open) { opened = open; }));
        QAbstractButton* tick = nullptr;
        for (QAbstractButton* button : row->findChildren<QAbstractButton*>()) {
            // The tick button is recognised by having a tooltip, which keeps other buttons in the
            // row from being taken for it.
            if (!button->toolTip().isEmpty())
                tick = button;
        }
        ASSERT_TRUE(tick);
        EXPECT_EQ(tick->toolTip(), tooltip);
        const CheckBox* box = tick->findChild<CheckBox*>();
        ASSERT_TRUE(box);
        // Dimming is done with a graphics effect on the box, so its presence stands for the faint
        // look.
        EXPECT_EQ(box->graphicsEffect() != nullptr, dim);
        tick->click();
        if (dim) {
            // The button can still be clicked when dim: it asks for the row to be opened and ticks
            // nothing.
            EXPECT_EQ(opened, std::optional<bool>(true));
            EXPECT_TRUE(ai.selection().isEmpty());
        } else {
            // Compares the outer optional: the callback was not called.
            EXPECT_EQ(opened, std::nullopt);
        }
    }
}

// The disk panel's states on a fake home: sizing, nothing found, the header's buttons, and the
// selection bar, which holds back while a Trash run or a scan is under way.
TEST_F(AIViewTest, DiskPanelStatesAndHeaderButtons)
{
    AICatalog::setSystemApplicationsForTesting(makeDir("../SystemApplications"));
    {
        // Runs before any file is made, so the scan finds nothing. This store and view end with
        // the block, and the second part starts with a store that has not scanned.
        AIStore empty(nullptr, [] { return AILiveSample {}; });
        MonitorStore monitor;
        AIView view(empty, monitor);
        view.resize(1132, 640);
        view.show();
        // Checked before the event loop turns, while the scan begun by show() cannot yet have
        // reported back.
        EXPECT_TRUE(ScreenProbe::shows(view, QString::fromUtf8("Sizing AI tools\u2026")));
        ASSERT_TRUE(runEventsUntil([&] { return empty.diskScanned(); }));
        QApplication::processEvents();
        EXPECT_TRUE(ScreenProbe::shows(view, "No AI tools found"));
        EXPECT_FALSE(link(view, "Expand all"));
    }

    const QString store = path(".ollama/models");
    OllamaFiles::blob(store, OllamaFiles::digest('a'), 600'000);
    OllamaFiles::blob(store, OllamaFiles::digest('b'), 600'000);
    OllamaFiles::manifest(store, "m/latest", {OllamaFiles::digest('a')});
    OllamaFiles::manifest(store, "n/latest", {OllamaFiles::digest('b')});
    // A second tool beside Ollama, so that expanding and collapsing all covers more than one row.
    makeFile(".cache/huggingface/hub/models--org--name/blobs/weights", 1'200'000);
    AIStore ai(nullptr, [] { return AILiveSample {}; });
    MonitorStore monitor;
    AIView view(ai, monitor);
    view.resize(1132, 640);
    view.show();
    ASSERT_TRUE(runEventsUntil([&] { return ai.diskScanned(); }));
    QApplication::processEvents();
    ASSERT_GE(ai.tools().size(), 2);

    ScreenProbe::click(link(view, "Expand all"));
    EXPECT_EQ(view.expanded().size(), ai.tools().size());
    ScreenProbe::click(link(view, "Collapse all"));
    EXPECT_TRUE(view.expanded().isEmpty());
    // The files were written just now, so no model is old enough: the link stays in view with
    // another title and is switched off.
    LinkButton* stale = link(view, "Nothing older than 90 days");
    ASSERT_TRUE(stale);
    EXPECT_FALSE(stale->isEnabled());

    // With nothing ticked the button is not shown at all, which is different from being switched
    // off.
    EXPECT_FALSE(ScreenProbe::button(view, "Move to Trash"));
    ai.toggle(ai.allItems().first());
    // The pointer is kept through the scan and the move below, so the checks are on one button
    // being switched off and on.
    KitButton* trash = ScreenProbe::button(view, "Move to Trash");
    ASSERT_TRUE(trash);
    EXPECT_TRUE(trash->isEnabled());
    EXPECT_TRUE(link(view, "Clear"));

    ai.scanDisk();
    // No event has been handled since scanDisk(), so the screen must react within that call.
    EXPECT_FALSE(trash->isEnabled()) << "scanning";
    ASSERT_TRUE(runEventsUntil([&] { return !ai.diskScanning(); }));
    EXPECT_TRUE(trash->isEnabled());

    // However quick the move, the run is under way when trashSelected returns: its step's result
    // comes back through the event loop.
    ai.trashSelected();
    ASSERT_TRUE(ai.trashing());
    EXPECT_FALSE(trash->isEnabled());
    EXPECT_TRUE(ScreenProbe::shows(view, QString::fromUtf8("Moving to Trash\u2026")));
    EXPECT_FALSE(link(view, "Clear"));
    ASSERT_TRUE(runEventsUntil([&] { return !ai.trashing() && !ai.diskScanning(); }));
    EXPECT_FALSE(ScreenProbe::button(view, "Move to Trash")) << "the selection is empty";
}

// Clear unticks thousands of items as one change of the store, not one change (and one redraw
// of the screen) per item.
TEST_F(AIViewTest, ClearIsOneChange)
{
    // At 100 days all 4000 are past the limit of 90, so the stale selection ticks the whole list.
    QList<AIItem> items;
    for (int index = 0; index < 4000; ++index)
        items.append(madeItem("ollama", "model " + QString::number(index), AIKind::models, 100));
    AIDiskScan scan;
    scan.tools = {madeUsage(*AICatalog::tool(QString("ollama")), items)};
    ShownScan shown(scan);
    shown.ai.selectStaleModels();
    ASSERT_EQ(shown.ai.selection().size(), 4000);
    // Lets the screen finish with the ticks before counting begins.
    QApplication::processEvents();

    int changes = 0;
    // Connected after the ticking, so the count holds just what Clear causes.
    QObject::connect(&shown.ai, &AIStore::changed, [&] { ++changes; });
    ScreenProbe::click(link(*shown.view, "Clear"));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(shown.ai.selection().isEmpty());
    EXPECT_FALSE(ScreenProbe::button(*shown.view, "Move to Trash"));
}

// The orphaned downloads of a store with a manifest that could not be read are listed with what
// they take but cannot be ticked, and the note says why.
TEST_F(AIViewTest, KeptDownloadsCannotBeTicked)
{
    // The model belongs to the unreadable store as well, but its ollamaDir is set. That is what
    // sets it apart from the orphaned downloads and lets it be ticked.
    AIItem model = madeItem("ollama", "m:latest", AIKind::models);
    model.ollamaDir = "/nowhere/store";
    model.unreadableStore = true;
    AIItem orphans = madeItem("ollama", "Unfinished and orphaned downloads", AIKind::cache);
    orphans.bytes = 3'000'000;
    orphans.unreadableStore = true;
    AIDiskScan scan;
    scan.tools = {madeUsage(*AICatalog::tool(QString("ollama")), {orphans, model})};
    ShownScan shown(scan);
    AIView& view = *shown.view;
    ScreenProbe::click(link(view, "Expand all"));
    QApplication::processEvents();

    const QString note = " Some Ollama model files are kept because a manifest could not be read.";
    const QStringList texts = ScreenProbe::shownTexts(view);
    // The sentence is one part of a longer note, so the shown texts are searched for it instead of
    // compared whole.
    EXPECT_TRUE(std::any_of(texts.cbegin(), texts.cend(), [&](const QString& text) { return text.contains(note); }));
    // Row 0 is the tool. The orphaned downloads are row 1, being first in the list given and, at 3
    // MB against 2 MB, also the larger.
    QWidget* row = view.diskList()->builtRow(1);
    ASSERT_TRUE(row);
    EXPECT_TRUE(ScreenProbe::shows(*row, "Unfinished and orphaned downloads"));
    EXPECT_TRUE(ScreenProbe::shows(*row, "3 MB"));
    EXPECT_TRUE(ScreenProbe::shows(*row, "1 file \u00b7 kept: a manifest could not be read \u00b7 "));
    EXPECT_TRUE(row->findChild<CheckBox*>()->graphicsEffect()) << "drawn faint";
    // The click goes to the row as a whole, so neither its tick box nor the space around it may
    // select the item.
    ScreenProbe::click(row);
    EXPECT_TRUE(shown.ai.selection().isEmpty());

    // The tool's tick takes the model alone, and then counts as all ticked.
    ScreenProbe::click(view.diskList()->builtRow(0)->findChildren<QAbstractButton*>().value(0));
    EXPECT_EQ(shown.ai.selection(), QSet<QString>({model.id}));
    EXPECT_EQ(shown.ai.mark(shown.ai.tools().first()), CheckMark::on);
}

// Settings kept in a dotfiles folder through a link: the row says where they really are, the
// confirmation names that folder, and the move takes them from there while the rest of the
// dotfiles folder stays.
TEST_F(AIViewTest, AnItemReachedThroughALinkNamesItsRealFolder)
{
    AICatalog::setSystemApplicationsForTesting(makeDir("../SystemApplications"));
    // The dotfiles folder lies beside the home, not in it. The path is cleaned of its ".." so that
    // it can be compared with the one the screen shows.
    const QString outside = QDir::cleanPath(home() + "/../dotfiles");
    makeAllocatedFile("../dotfiles/zed/settings.json", 2 * 1024 * 1024);
    // A neighbour in the same dotfiles folder that does not belong to the tool; it must survive
    // the move.
    const QString keep = makeFile("../dotfiles/git/config", 100);
    makeDir(".config");
    // The first argument is the target and the second the link. QFile::link makes no folders, so
    // .config had to be made before.
    ASSERT_TRUE(QFile::link(outside + "/zed", path(".config/zed")));

    AIStore ai(nullptr, [] { return AILiveSample {}; });
    MonitorStore monitor;
    AIView view(ai, monitor);
    view.resize(1132, 640);
    view.show();
    ASSERT_TRUE(runEventsUntil([&] { return ai.diskScanned(); }));
    ScreenProbe::click(link(view, "Expand all"));
    QApplication::processEvents();
    const QString real = Engine::displayPath(outside + "/zed");
    EXPECT_TRUE(ScreenProbe::shows(view, real + " (through a link)"))
        << ScreenProbe::shownTexts(view).join('\n').toStdString();

    for (const AIItem& item : ai.allItems()) {
        if (item.toolID == "zed")
            ai.toggle(item);
    }
    // One ticked item means the linked folder was not listed a second time under its real path.
    ASSERT_EQ(ai.selection().size(), 1);
    // Confirms the question that the click below brings up; the question itself is then read from
    // asked.
    answer = true;
    ScreenProbe::click(ScreenProbe::button(view, "Move to Trash"));
    ASSERT_FALSE(asked.isEmpty());
    // The sentence on the link stands as a paragraph of its own, so the blank line before it is
    // part of the check.
    EXPECT_TRUE(asked.first().message.contains("\n\nSome of these files are in " + real + ", reached through a link."))
        << asked.first().message.toStdString();
    ASSERT_TRUE(runEventsUntil([&] { return !ai.trashing() && !ai.diskScanning(); }));
    EXPECT_FALSE(QFile::exists(outside + "/zed/settings.json"));
    // The Trash holds the settings file under its own name: the real file was moved out of the
    // dotfiles folder, not just the link to it.
    EXPECT_TRUE(QFile::exists(Platform::trashFolder() + "/files/settings.json"));
    EXPECT_TRUE(QFile::exists(keep));
}
