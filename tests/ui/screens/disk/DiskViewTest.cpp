/*
 * Drives a real DiskView in a temporary home and checks which parts are visible and how clicks
 * move through the folders. A test that needs a measurement writes it to the disk cache first,
 * then creates the AppState and a view on top of it, and shows the view before asking about
 * visibility. The folder browser and the treemap work on one trail of opened folders, so a step
 * taken in one mode still holds in the other. Overrides of the platform functions stand in for the
 * file manager and the disk access permission.
 */
#include "ui/screens/disk/DiskView.h"
#include "app/AppState.h"
#include "stores/DiskStore.h"
#include "support/EventLoop.h"
#include "ui/components/LinkButton.h"
#include "ui/components/Segmented.h"
#include "ui/screens/disk/AccessNote.h"
#include "ui/screens/disk/FileTypes.h"
#include "ui/screens/disk/FolderBrowser.h"
#include "ui/screens/disk/FolderRow.h"
#include "ui/screens/disk/Treemap.h"

#include "platform/FullDiskAccess.h"
#include "ui/WidgetTest.h"

#include <QAbstractButton>

using namespace ScreenProbe;

class DiskViewTest : public WidgetTest {
protected:
    // Leaving out the children means that the level below was not stored, which makes the browser
    // list it when it is opened. A folder counts as 10 files and a file as 1, the numbers the rows
    // and headings then show.
    static FolderNode node(const QString& path, const QString& name, qint64 bytes, bool folder,
                           std::optional<QList<FolderNode>> children = std::nullopt)
    {
        return {path, name, bytes, folder ? 10 : 1, folder, std::move(children)};
    }

    // A measurement of the home: a Movies folder whose level below was not stored, and a file.
    void measured(const QStringList& skipped = {})
    {
        // Movies has to exist on disk with this file, because opening it lists the real folder.
        // notes.txt is only an entry in the index.
        makeFile("Movies/trip.mov", 2'000'000);
        DiskIndex index;
        index.kinds[0] = {3'000'000, 2};
        index.skipped = skipped;
        index.roots = {node(home(), "~", 3'000'000, true,
                            QList<FolderNode> {node(path("Movies"), "Movies", 2'000'000, true),
                                               node(path("notes.txt"), "notes.txt", 1'000'000, false)})};
        // Call this before creating the AppState, so that the measurement is already in place when
        // the state's disk store is used.
        writeDiskCache(DiskStore::cachePath(), index);
    }

    void show(DiskView& view)
    {
        view.resize(1180, 728);
        view.show();
        // Lets the pending show and layout events run, so that isVisible() and clicks see the
        // finished screen.
        QApplication::processEvents();
    }

    // Rows are rebuilt as the trail changes, so pending events run first and hidden rows are
    // passed over. Returns null when no visible row has the name. Look the row up again after each
    // step instead of keeping the pointer.
    static FolderRow* row(const DiskView& view, const QString& name)
    {
        QApplication::processEvents();
        for (FolderRow* candidate : view.findChildren<FolderRow*>()) {
            if (candidate->isVisible() && candidate->node().name == name)
                return candidate;
        }
        return nullptr;
    }
};

TEST_F(DiskViewTest, BeforeAMeasurementOnlyTheMeasureActionShows)
{
    AppState state;
    DiskView view(state, DiskDisplay::Mode::types);
    show(view);
    EXPECT_FALSE(view.findChild<Segmented*>()->isVisible());
    EXPECT_FALSE(view.findChild<AccessNote*>()->isVisible());
    EXPECT_TRUE(shows(view, "Not measured yet"));
    EXPECT_TRUE(shows(view, "See what is taking the space on this computer"));
    // findChildren() also returns hidden buttons, so this counts the ones that exist, not the ones
    // on screen.
    EXPECT_EQ(view.findChildren<KitButton*>().size(), 3) << "the header's two forms and the empty state's";
    EXPECT_TRUE(button(view, "Measure this disk"));
    EXPECT_FALSE(button(view, "Measure again"));
}

TEST_F(DiskViewTest, StartsInTheModeItIsGiven)
{
    measured();
    AppState state;
    DiskView view(state, DiskDisplay::Mode::types);
    show(view);
    EXPECT_TRUE(view.findChild<Segmented*>()->isVisible());
    EXPECT_EQ(view.findChild<Segmented*>()->selection().toString(), "types");
    EXPECT_TRUE(view.findChild<FileTypes*>()->isVisible());
    EXPECT_TRUE(button(view, "Measure again"));
}

TEST_F(DiskViewTest, TheFolderBrowserWalksDownAndBackAndRevealsFiles)
{
    measured();
    AppState state;
    DiskView view(state, DiskDisplay::Mode::folders);
    show(view);
    auto* browser = view.findChild<FolderBrowser*>();
    QStringList revealed;
    // Records the path instead of opening a file manager, and returns true to report success.
    Platform::setRevealForTesting([&](const QString& shown) {
        revealed.append(shown);
        return true;
    });

    // The top crumb names this computer as Linux calls it.
    QStringList crumbs;
    for (QAbstractButton* crumb : browser->findChildren<QAbstractButton*>())
        crumbs.append(crumb->text());
    EXPECT_TRUE(crumbs.contains("This Computer")) << crumbs.join(", ").toStdString();

    click(row(view, "~"));
    ASSERT_EQ(browser->trail().size(), 1);
    // The 10 files are the fixed count that node() gives a folder.
    EXPECT_TRUE(shows(view, "3 MB \u00B7 10 files"));
    click(row(view, "notes.txt"));
    EXPECT_EQ(revealed, QStringList {path("notes.txt")});
    EXPECT_EQ(browser->trail().size(), 1) << "a file is shown in the file manager, not opened";

    // Movies was not stored below its own level: it is listed on demand.
    click(row(view, "Movies"));
    ASSERT_EQ(browser->trail().size(), 2);
    // The listing is still pending right after the click. This must be checked before
    // runEventsUntil() lets it finish, after which the path leaves the set and the file's row
    // appears.
    EXPECT_TRUE(state.disk().loadingListings().contains(path("Movies")));
    EXPECT_TRUE(shows(view, "Measuring this folder\u2026"));
    ASSERT_TRUE(runEventsUntil([&] { return state.disk().loadingListings().isEmpty(); }));
    EXPECT_TRUE(row(view, "trip.mov"));

    // The crumbs cut the trail back; switching to the map keeps the place.
    view.setMode(DiskDisplay::Mode::map);
    EXPECT_EQ(browser->trail().size(), 2);
    EXPECT_TRUE(view.findChild<Treemap*>()->isVisible());
    // Cutting to length 0 returns to the top level, where the home is the only root and so the
    // only tile to click.
    browser->cutTrail(0);
    EXPECT_TRUE(browser->trail().isEmpty());
    auto* treemap = view.findChild<Treemap*>();
    click(treemap);
    EXPECT_EQ(browser->trail().size(), 1) << "the one tile fills the map";

    // Forgetting the measurement sends the browser back to the top.
    state.disk().forget();
    EXPECT_TRUE(browser->trail().isEmpty());
    EXPECT_TRUE(shows(view, "Not measured yet"));
}

TEST_F(DiskViewTest, TheAccessNoteOffersAccessOnlyWhereItIsMissing)
{
    measured({path("Library/CloudStorage")});
    AppState state;
    // Without the access the note carries a link as well. The inner scope destroys this first
    // view, so the second one is built after the permission has changed.
    Platform::setFullDiskAccessForTesting(false);
    {
        DiskView view(state, DiskDisplay::Mode::overview);
        show(view);
        auto* note = view.findChild<AccessNote*>();
        ASSERT_TRUE(note->isVisible());
        EXPECT_TRUE(
            shows(*note, "Not measured: ~/Library/CloudStorage. Their space is in \u201CSystem & not scanned\u201D."));
        EXPECT_TRUE(note->findChild<LinkButton*>()->isVisible());
    }
    Platform::setFullDiskAccessForTesting(true);
    DiskView view(state, DiskDisplay::Mode::overview);
    show(view);
    // The note depends on the skipped folders and stays with full access. Only the link goes.
    EXPECT_TRUE(view.findChild<AccessNote*>()->isVisible());
    EXPECT_FALSE(view.findChild<LinkButton*>()->isVisible());
}

TEST_F(DiskViewTest, NoNoteWhenEveryFolderWasMeasured)
{
    measured();
    AppState state;
    // Missing access alone does not bring up the note: the index has no skipped folders, so there
    // is nothing to name.
    Platform::setFullDiskAccessForTesting(false);
    DiskView view(state, DiskDisplay::Mode::overview);
    show(view);
    EXPECT_FALSE(view.findChild<AccessNote*>()->isVisible());
}
