/*
 * Runs the Apps screen against a real store that scans bundles and Library files made in a test
 * home, and checks what the widgets show and do. A test usually lays out files first, scans to the
 * end, then builds and shows the view, and from there clicks widgets or changes the disk and scans
 * again. Store and view work through the event loop, so checks either wait for a state or read it
 * on purpose before events run. Rows are made lazily, so a row pointer is looked up afresh after a
 * change.
 */
#include "ui/screens/apps/AppsView.h"
#include "engine/apps/History.h"
#include "engine/common/Format.h"
#include "platform/FullDiskAccess.h"
#include "platform/RunningApplications.h"
#include "platform/Trash.h"
#include "stores/AppsStore.h"
#include "support/Bundles.h"
#include "support/EventLoop.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/CheckBox.h"
#include "ui/components/LazyList.h"
#include "ui/components/Panel.h"
#include "ui/components/SearchField.h"
#include "ui/components/Segmented.h"
#include "ui/screens/apps/AppListPanel.h"
#include "ui/screens/apps/AppRow.h"
#include "ui/screens/apps/AppRowList.h"
#include "ui/screens/apps/AppsDisplay.h"
#include "ui/screens/apps/FullDiskAccessHint.h"
#include "ui/screens/apps/LeftoverRow.h"
#include "ui/screens/apps/LeftoversPanel.h"

#include "ui/WidgetTest.h"

#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>

#include <functional>
#include <optional>

using namespace ScreenProbe;

class AppsViewTest : public WidgetTest {
protected:
    // Points the app scan at `root` in the test home, so that it finds the bundles of addApp(),
    // and the process lookup at an empty folder, so that programs running on the machine play no
    // part.
    void SetUp() override
    {
        WidgetTest::SetUp();
        qputenv("BRIMWICK_TEST_APPS_ROOT", QFile::encodeName(path("root")));
        Platform::setProcRootForTesting(makeDir("proc"));
    }

    // Returns the bundle's path, which is also the key the store uses for a ticked app. `bytes` is
    // the size of the payload alone; the other files in the bundle come on top, so tests compare
    // with the store's totals.
    QString addApp(const QString& name, const QString& id, qint64 bytes = 4096)
    {
        const QString bundle = TestBundles::makeBundleWithID(path("root/Applications/" + name + ".app"), id);
        makeFile("root/Applications/" + name + ".app/Contents/MacOS/payload", bytes);
        return bundle;
    }

    // Gone applications with files left in ~/Library; the cache of the one at `at` holds `bytes(at)`.
    void addLeftovers(int count, const std::function<qint64(int)>& bytes = [](int at) { return 1000 * (at + 1); })
    {
        // An ID in the history without a bundle under `root` is what makes its Library files
        // leftovers, so this has to run before the scan. Each tool gets two paths, a cache folder
        // and a preferences file.
        QList<SeenApp> seen;
        for (int at = 0; at < count; ++at) {
            const QString id = QStringLiteral("com.gone.tool%1").arg(at);
            seen.append({id, QStringLiteral("Gone Tool %1").arg(at), QDateTime::currentDateTimeUtc().addDays(-3)});
            makeFile("Library/Caches/" + id + "/data", bytes(at));
            makeFile("Library/Preferences/" + id + ".plist", 100);
        }
        AppScanner::saveHistory(seen);
    }

    // ASSERT_TRUE leaves only this helper, so after a timeout the calling test goes on with the
    // failure recorded.
    static void scanToEnd(AppsStore& store)
    {
        store.scan();
        ASSERT_TRUE(runEventsUntil([&store] { return !store.scanning(); }, 60000));
    }

    // The fixed size decides how many rows are in sight, and the events let the layout settle and
    // the lazy lists build their rows.
    static void show(AppsView& view)
    {
        view.resize(1180, 728);
        view.show();
        QApplication::processEvents();
    }

    // Searches only the rows that are built, after letting pending updates run. A null result
    // therefore also means that a row is filtered out, which the search test relies on.
    static AppRow* appRow(const AppsView& view, const QString& name)
    {
        QApplication::processEvents();
        for (AppRow* row : view.listPanel()->list()->builtRows()) {
            if (row->app().name == name)
                return row;
        }
        return nullptr;
    }

    static bool scanButtonShows(const AppsView& view, const QString& title)
    {
        KitButton* shown = button(view, title);
        return shown && shown->isEnabled();
    }
};

TEST_F(AppsViewTest, EmptyStatesAndTheScanButtonBeforeAndAfterAScan)
{
    AppsStore store;
    AppsView view(store, false);
    show(view);
    EXPECT_TRUE(shows(view, "What every app really takes, counting its files in ~/Library"));
    EXPECT_TRUE(shows(view, "No apps scanned yet"));
    EXPECT_TRUE(scanButtonShows(view, "Scan apps"));
    EXPECT_FALSE(button(view, "Scan again"));
    EXPECT_FALSE(view.hint()->isVisible());
    EXPECT_FALSE(store.scanning()) << "without --shot the screen starts no scan";

    // Checked without running events: the title and the disabled button must follow from scan()
    // itself.
    store.scan();
    EXPECT_TRUE(shows(view, "Looking for apps\u2026"));
    EXPECT_FALSE(button(view, "Scan apps")->isEnabled());
    // What the screen reads as soon as the store has published the end of the scan, before the
    // event loop runs again.
    std::optional<QStringList> shownAtTheEnd;
    // Qt calls slots in the order they were connected, so whatever the view connected in its
    // constructor has run before this one. The optional keeps the first reading after the scan
    // ended; later signals leave it alone.
    QObject::connect(&store, &AppsStore::changed, &view, [&] {
        if (!store.scanning() && !shownAtTheEnd)
            shownAtTheEnd = shownTexts(view);
    });
    ASSERT_TRUE(runEventsUntil([&store] { return !store.scanning(); }, 60000));
    ASSERT_TRUE(shownAtTheEnd);
    EXPECT_TRUE(shownAtTheEnd->contains("No apps found")) << shownAtTheEnd->join(" | ").toStdString();
    EXPECT_TRUE(shows(view, "No apps found"));
    EXPECT_TRUE(scanButtonShows(view, "Scan again"));
    EXPECT_FALSE(button(view, "Scan apps"));
}

TEST_F(AppsViewTest, TheListLeftoversAndButtonsFollowTheStore)
{
    const QString editor = addApp("Editor", "com.acme.editor", 40'000);
    addApp("Notes", "com.apple.Notes", 20'000);
    addLeftovers(4);
    Platform::setFullDiskAccessForTesting(false);
    AppsStore store;
    scanToEnd(store);
    AppsView view(store, false);
    show(view);
    EXPECT_NE(view.body()->currentWidget(), static_cast<QWidget*>(view.emptyPanel()));
    EXPECT_TRUE(view.leftoversPanel()->isVisible());
    EXPECT_TRUE(view.hint()->isVisible());
    EXPECT_TRUE(shows(view, "4 apps \u00b7 " + Format::bytes(store.leftoverBytes())));
    // Four leftovers still give the height of three rows, 3 * 37 + 2 = 113; the fourth is reached
    // by scrolling.
    EXPECT_EQ(view.leftoversPanel()->findChild<LazyList*>()->height(), 113);

    KitButton* uninstall = view.listPanel()->uninstallButton();
    KitButton* trash = view.leftoversPanel()->trashButton();
    EXPECT_FALSE(uninstall->isEnabled());
    EXPECT_FALSE(trash->isEnabled());
    EXPECT_TRUE(shows(view, "Select apps to uninstall them with their files"));

    // A protected row ignores clicks and says why.
    AppRow* notes = appRow(view, "Notes");
    ASSERT_TRUE(notes);
    click(notes);
    EXPECT_TRUE(store.selectedApps().isEmpty());
    QStringList help;
    // The tooltip may sit on any part of the row, so the texts of all child widgets are gathered.
    for (QWidget* part : notes->findChildren<QWidget*>())
        help.append(part->toolTip());
    EXPECT_TRUE(help.contains("Made by Apple. Brimwick leaves it alone."));

    click(appRow(view, "Editor"));
    EXPECT_EQ(store.selectedApps(), QSet<QString>({editor}));
    // Editor is the only row that can be ticked, so one tick already turns the box fully on.
    EXPECT_EQ(view.listPanel()->tickAllBox()->mark(), CheckBox::Mark::on);
    EXPECT_TRUE(uninstall->isEnabled());
    view.leftoversPanel()->allButton()->click();
    EXPECT_EQ(view.leftoversPanel()->allButton()->text(), "None");
    EXPECT_EQ(view.leftoversPanel()->allButton()->toolTip(), "Untick every leftover");
    EXPECT_TRUE(trash->isEnabled());

    // While a scan runs, and while a removal runs, neither button works.
    store.scan();
    EXPECT_FALSE(uninstall->isEnabled());
    EXPECT_FALSE(trash->isEnabled());
    ASSERT_TRUE(runEventsUntil([&store] { return !store.scanning(); }, 60000));
    // The button works again without a new click, because the tick on Editor outlives the rescan.
    EXPECT_TRUE(uninstall->isEnabled());
    // A removal of nothing can finish inside perform() itself, so the view is checked at the
    // moment the store says it is removing, not after the call.
    bool lockedWhileRemoving = false;
    // This connection has no context object and its lambda writes to a local variable, so it is
    // cut by hand below, before that variable goes out of scope.
    const QMetaObject::Connection watching = QObject::connect(&store, &AppsStore::changed, [&] {
        if (store.removing())
            lockedWhileRemoving
                = !uninstall->isEnabled() && !trash->isEnabled() && view.listPanel()->movingLabel()->isVisible();
    });
    // The single item names no path, so the store goes through its removing state without anything
    // on disk being moved.
    store.perform({QUuid::createUuid(), "t", "m", {{"Nothing", std::nullopt, {}, 0, {}, {}, {}}}});
    ASSERT_TRUE(runEventsUntil([&store] { return !store.removing(); }));
    QObject::disconnect(watching);
    EXPECT_TRUE(lockedWhileRemoving);
}

TEST_F(AppsViewTest, ContextMenusRevealTheBundleTheLibraryFilesAndEveryLeftoverPath)
{
    // Editor has a cache folder in ~/Library and Bare has nothing there, which decides whether the
    // second menu entry appears.
    addApp("Editor", "com.acme.editor", 40'000);
    makeFile("Library/Caches/com.acme.editor/data", 100);
    addApp("Bare", "com.acme.bare", 4096);
    addLeftovers(1);
    AppsStore store;
    scanToEnd(store);
    AppsView view(store, false);
    show(view);
    QStringList revealed;
    // Records the paths instead of opening a file manager; returning true reports success.
    Platform::setRevealForTesting([&revealed](const QString& path) {
        revealed.append(path);
        return true;
    });

    QMenu bareMenu;
    appRow(view, "Bare")->fillMenu(bareMenu);
    ASSERT_EQ(bareMenu.actions().size(), 1);
    EXPECT_EQ(bareMenu.actions().at(0)->text(), "Show in File Manager");
    QMenu editorMenu;
    appRow(view, "Editor")->fillMenu(editorMenu);
    ASSERT_EQ(editorMenu.actions().size(), 2);
    EXPECT_EQ(editorMenu.actions().at(1)->text(), "Show its files in ~/Library");
    // The folder that belongs to the app is revealed, not the `data` file inside it.
    editorMenu.actions().at(1)->trigger();
    EXPECT_EQ(revealed, QStringList({path("Library/Caches/com.acme.editor")}));

    revealed.clear();
    QMenu leftoverMenu;
    view.leftoversPanel()->rows().at(0)->fillMenu(leftoverMenu);
    ASSERT_EQ(leftoverMenu.actions().size(), 1);
    // One entry reveals both paths of the leftover, the cache first and the preferences second.
    leftoverMenu.actions().at(0)->trigger();
    EXPECT_EQ(revealed,
              QStringList({path("Library/Caches/com.gone.tool0"), path("Library/Preferences/com.gone.tool0.plist")}));
}

TEST_F(AppsViewTest, TheConfirmationOpensOnceAndCancelMovesNothing)
{
    const QString editor = addApp("Editor", "com.acme.editor", 40'000);
    AppsStore store;
    scanToEnd(store);
    AppsView view(store, false);
    show(view);
    click(appRow(view, "Editor"));
    // `answer` has not been set yet, and the dialog then counts as cancelled: it is recorded in
    // `asked`, and the bundle stays in place.
    click(view.listPanel()->uninstallButton());
    ASSERT_TRUE(runEventsUntil([this] { return !asked.isEmpty(); }));
    QApplication::processEvents();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).title, "Uninstall 1 app?");
    EXPECT_EQ(asked.at(0).confirmTitle, "Move to Trash");
    EXPECT_FALSE(store.confirmation());
    EXPECT_TRUE(QFileInfo::exists(editor));
    EXPECT_FALSE(store.removing());

    // A notice while nothing else is up opens once with its OK button, then is gone.
    Platform::setUntrashableForTesting({editor});
    answer = true;
    click(view.listPanel()->uninstallButton());
    // The three dialogs are the cancelled confirmation, the accepted one and the notice, which is
    // why the notice is at index 2. The events run afterwards would let a repeated notice show up
    // in the final count.
    ASSERT_TRUE(runEventsUntil([&] { return asked.size() == 3 && !store.scanning() && !store.removing(); }, 60000));
    QApplication::processEvents();
    EXPECT_EQ(asked.at(2).title, "Some things stayed where they were");
    EXPECT_EQ(asked.at(2).confirmTitle, "OK");
    EXPECT_FALSE(store.notice());
    EXPECT_EQ(asked.size(), 3);
}

TEST_F(AppsViewTest, AScreenshotRunScansOnShowOnlyWhenNoneHasFinished)
{
    addApp("Editor", "com.acme.editor");
    AppsStore store;
    {
        AppsView view(store, true);
        show(view);
        EXPECT_TRUE(store.scanning());
        ASSERT_TRUE(runEventsUntil([&store] { return !store.scanning(); }, 60000));
    }
    const QDateTime first = *store.lastScanned();
    AppsView again(store, true);
    show(again);
    EXPECT_FALSE(store.scanning());
    // An unchanged time shows that the second view started no scan, not even one that had already
    // ended.
    EXPECT_EQ(store.lastScanned(), first);
}

TEST_F(AppsViewTest, SearchFieldFiltersAndClears)
{
    addApp("Editor", "com.acme.editor", 40'000);
    addApp("Viewer", "org.example.viewer", 20'000);
    AppsStore store;
    scanToEnd(store);
    AppsView view(store, false);
    show(view);
    SearchField* search = view.listPanel()->searchField();
    EXPECT_FALSE(search->clearButton()->isVisible());
    // Matches the bundle ID org.example.viewer; nothing in Editor's name or ID contains it.
    search->setText("example");
    EXPECT_TRUE(search->clearButton()->isVisible());
    EXPECT_TRUE(appRow(view, "Viewer"));
    EXPECT_FALSE(appRow(view, "Editor"));
    search->setText("zz ");
    // The message quotes the query as typed, with its trailing space.
    EXPECT_TRUE(shows(view, "No app matches \u201czz \u201d"));
    EXPECT_FALSE(view.listPanel()->tickAllButton()->isEnabled());
    click(search->clearButton());
    EXPECT_EQ(search->text(), "");
    EXPECT_TRUE(appRow(view, "Editor"));
}

// A rescan that finds the same leftovers with other paths and sizes: every row, the header and
// the confirmation show what the store holds, not what the first scan found.
TEST_F(AppsViewTest, LeftoverRowsFollowARescanThatChangedTheirPathsAndSizes)
{
    addApp("Editor", "com.acme.editor");
    addLeftovers(2);
    AppsStore store;
    scanToEnd(store);
    AppsView view(store, false);
    show(view);
    ASSERT_EQ(view.leftoversPanel()->rows().size(), 2);

    // The first tool goes from two paths to one and the second from two to three. The total is 4
    // before and after, so only the comparison row by row can tell a stale row from a fresh one.
    ASSERT_TRUE(QFile::remove(path("Library/Preferences/com.gone.tool0.plist")));
    makeFile("Library/Caches/com.gone.tool0/more", 300'000);
    makeFile("Library/Saved Application State/com.gone.tool1.savedState/window", 50'000);
    scanToEnd(store);
    QApplication::processEvents();

    // Fetched again because the rescan may have replaced the rows checked above.
    const QList<LeftoverRow*> rows = view.leftoversPanel()->rows();
    ASSERT_EQ(rows.size(), store.leftovers().size());
    qsizetype files = 0;
    for (qsizetype at = 0; at < rows.size(); ++at) {
        const AppLeftover& stored = store.leftovers().at(at);
        EXPECT_EQ(rows.at(at)->leftover(), stored);
        EXPECT_TRUE(shows(*rows.at(at), AppsDisplay::leftoverDetail(stored))) << at;
        EXPECT_TRUE(shows(*rows.at(at), Format::bytes(stored.bytes))) << at;
        files += stored.paths.size();
    }
    EXPECT_EQ(files, 4);
    EXPECT_TRUE(shows(view, AppsDisplay::leftoversSummary(2, store.leftoverBytes())));

    view.leftoversPanel()->allButton()->click();
    view.leftoversPanel()->trashButton()->click();
    // Read straight after the click, before events run and the dialog can take the confirmation
    // away.
    ASSERT_TRUE(store.confirmation());
    EXPECT_TRUE(store.confirmation()->message.startsWith("4 files left in ~/Library by Gone Tool 0 and Gone Tool 1, "
                                                         + Format::bytes(store.leftoverBytes())))
        << store.confirmation()->message.toStdString();
}

// Thousands of leftovers cost what a screenful does: only the rows in sight and a few around them
// are made, scrolling makes the next ones, a row made later shows the ticks of its moment, and a
// rescan makes again only the rows whose leftover changed.
TEST_F(AppsViewTest, OnlyTheLeftoverRowsInSightAreMade)
{
    addApp("Editor", "com.acme.editor");
    // The four largest come first in a known order; the rest tie.
    addLeftovers(2000, [](int at) { return at < 4 ? 100'000 * (4 - at) : 1; });
    AppsStore store;
    scanToEnd(store);
    ASSERT_EQ(store.leftovers().size(), 2000);
    AppsView view(store, false);
    show(view);
    LeftoversPanel* panel = view.leftoversPanel();
    QScrollBar* scroll = panel->findChild<LazyList*>()->verticalScrollBar();

    // The rows made, each the store's leftover at its place, from `first` on; how many.
    const auto madeFrom = [&](qsizetype first) {
        const QList<LeftoverRow*> rows = panel->rows();
        for (qsizetype at = 0; at < rows.size(); ++at)
            EXPECT_TRUE(rows.at(at)->leftover() == store.leftovers().value(first + at))
                << rows.at(at)->leftover().name.toStdString() << " at " << first + at;
        return rows.size();
    };
    const auto mark = [](LeftoverRow* row) { return row->findChild<CheckBox*>()->mark(); };

    // Kept for later: back at the top, the same number of rows must be made again.
    const qsizetype made = madeFrom(0);
    EXPECT_GE(made, 3);
    EXPECT_LT(made, 20) << "three rows show, and a few around them";
    click(panel->rows().at(1));
    // Leftovers are ticked by bundle ID, not by path, so a tick can outlast a change of paths.
    EXPECT_EQ(store.selectedLeftovers(), QSet<QString>({"com.gone.tool1"}));
    EXPECT_EQ(mark(panel->rows().at(0)), CheckBox::Mark::off);
    EXPECT_EQ(mark(panel->rows().at(1)), CheckBox::Mark::on);

    scroll->setValue(scroll->maximum());
    QApplication::processEvents();
    // The rows made are one unbroken run, so at the end they start at 2000 minus their number.
    const qsizetype atEnd = madeFrom(store.leftovers().size() - panel->rows().size());
    EXPECT_LT(atEnd, 20);
    EXPECT_TRUE(panel->rows().last()->isVisible());

    // Ticked while the list stands at its end, so the rows at the top must take their marks from
    // the store when they come back into sight.
    panel->allButton()->click();
    EXPECT_EQ(panel->allButton()->text(), "None");
    scroll->setValue(0);
    QApplication::processEvents();
    ASSERT_EQ(madeFrom(0), made);
    for (LeftoverRow* row : panel->rows())
        EXPECT_EQ(mark(row), CheckBox::Mark::on) << row->leftover().name.toStdString();

    // A QPointer turns null when its row is deleted, so a new row that lands at the same address
    // is not mistaken for the old one.
    QList<QPointer<LeftoverRow>> before;
    for (LeftoverRow* row : panel->rows())
        before.append(row);
    // Adds a third path to the second tool. With about 350'000 bytes it stays below the first
    // one's 400'000, so the order holds and only this row's content changes.
    makeFile("Library/Saved Application State/com.gone.tool1.savedState/window", 50'000);
    scanToEnd(store);
    QApplication::processEvents();
    const QList<LeftoverRow*> after = panel->rows();
    ASSERT_EQ(madeFrom(0), made);
    EXPECT_EQ(after.at(0), before.at(0)) << "an unchanged leftover keeps its row";
    EXPECT_NE(after.at(1), before.at(1)) << "a leftover with another path is shown again";
    EXPECT_EQ(after.at(1)->leftover().paths.size(), 3);
    EXPECT_TRUE(shows(*after.at(1), AppsDisplay::leftoverDetail(store.leftovers().at(1))));
    // The row is new, yet its tick is back, since the store kept the ID selected through the
    // rescan.
    EXPECT_EQ(mark(after.at(1)), CheckBox::Mark::on);
    EXPECT_EQ(after.at(2), before.at(2));
}
