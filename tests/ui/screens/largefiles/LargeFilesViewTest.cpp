/*
 * Exercises the large files screen against a recorded measurement instead of a real scan. A test
 * that needs files writes the disk cache with measured(), then creates the DiskStore, which picks
 * the record up, and last the view; the cache must therefore be written before the store is
 * created. Clicks on rows, the header box and the buttons change the selection in the store, and
 * the checks read both the store and the widgets.
 */
#include "ui/screens/largefiles/LargeFilesView.h"
#include "engine/common/ActivityLog.h"
#include "engine/common/Format.h"
#include "stores/DiskStore.h"
#include "support/EventLoop.h"
#include "ui/components/CheckBox.h"
#include "ui/components/RevealButton.h"
#include "ui/screens/largefiles/LargeFileRow.h"

#include "ui/WidgetTest.h"

#include <QSlider>

using namespace ScreenProbe;

namespace {

constexpr qint64 MB = 1'000'000;

} // namespace

class LargeFilesViewTest : public WidgetTest {
protected:
    // A real file of the fake home, recorded as `bytes` large.
    LargeFile file(const QString& relative, qint64 bytes)
    {
        // The file on disk holds only the 7 bytes of "content"; `bytes` goes into the record
        // alone, so listing hundreds of megabytes takes no space.
        return {makeFile(relative, QByteArray("content")), bytes, QDateTime(QDate(2025, 3, 3), QTime(12, 0))};
    }
    // A measurement that listed these large files, largest first.
    void measured(const QList<LargeFile>& files)
    {
        DiskIndex index;
        // One root for the home folder, with its size left at 0; the tests use only the list of
        // large files.
        index.roots = {FolderNode {home(), "~", 0, 0, true, std::nullopt}};
        index.largeFiles = files;
        writeDiskCache(DiskStore::cachePath(), index);
    }

    void show(LargeFilesView& view)
    {
        view.resize(1180, 728);
        view.show();
    }

    static LargeFileRow* row(const LargeFilesView& view, const QString& name)
    {
        // Rows added to a shown list show themselves once the event loop runs.
        QApplication::processEvents();
        // Hidden rows are passed over, so null means that no row on screen shows the name.
        for (LargeFileRow* candidate : view.findChildren<LargeFileRow*>()) {
            if (candidate->isVisible() && shows(*candidate, name))
                return candidate;
        }
        return nullptr;
    }

    // The widget must contain a box; the first one found is read.
    static CheckBox::Mark mark(const QWidget& within) { return within.findChild<CheckBox*>()->mark(); }
};

TEST_F(LargeFilesViewTest, BeforeAnyMeasurementOffersToFindLargeFiles)
{
    DiskStore disk;
    LargeFilesView view(disk);
    show(view);
    EXPECT_TRUE(shows(view, "Your biggest files, wherever they are in your home folder"));
    EXPECT_TRUE(shows(view, "Not measured yet"));
    // The slider exists from the start and is only hidden, so it can be found before a
    // measurement.
    EXPECT_FALSE(view.findChild<QSlider*>()->isVisible());
    KitButton* find = button(view, "Find large files");
    ASSERT_TRUE(find);
    EXPECT_TRUE(find->isEnabled());
    EXPECT_FALSE(button(view, "Scan again"));
}

TEST_F(LargeFilesViewTest, NothingOverTheThresholdKeepsTheSlider)
{
    measured({file("a.mov", 200 * MB)});
    DiskStore disk;
    // 5 GB is above the one 200 MB file, so the list is empty although a measurement exists.
    disk.setLargeThreshold(5'000 * MB);
    LargeFilesView view(disk);
    show(view);
    EXPECT_TRUE(shows(view, "Nothing over 5 GB"));
    EXPECT_TRUE(view.findChild<QSlider*>()->isVisible());
    EXPECT_TRUE(button(view, "Scan again"));

    // Sliding down to 100 MB lists the file.
    view.findChild<QSlider*>()->setValue(0);
    // Position 0 is the lowest step; the view hands it to the store as a threshold.
    EXPECT_EQ(disk.largeThreshold(), 100 * MB);
    EXPECT_TRUE(row(view, "a.mov"));
    EXPECT_TRUE(shows(view, "1 file over 100 MB \u00B7 200 MB \u00B7 measured " + Format::ago(disk.index()->date)));
}

TEST_F(LargeFilesViewTest, RowsAndTheHeaderBoxTickFiles)
{
    measured({file("a.mov", 900 * MB), file("b.iso", 700 * MB), file("c.zip", 600 * MB)});
    DiskStore disk;
    LargeFilesView view(disk);
    show(view);
    // The header's box comes first among the view's boxes, ahead of those in the rows; its parent
    // is the widget that takes the click.
    QWidget* header = view.findChildren<CheckBox*>().first()->parentWidget();
    EXPECT_EQ(mark(*header), CheckBox::Mark::off);
    EXPECT_TRUE(shows(view, "Tick files to move them to the Trash"));
    EXPECT_FALSE(button(view, "Move to Trash")->isEnabled());

    click(header);
    EXPECT_EQ(disk.selectedFiles().size(), 3);
    EXPECT_EQ(mark(*header), CheckBox::Mark::on);
    click(row(view, "b.iso"));
    EXPECT_EQ(mark(*row(view, "b.iso")), CheckBox::Mark::off);
    EXPECT_EQ(mark(*header), CheckBox::Mark::mixed);
    // a.mov and c.zip remain ticked: 900 + 600 MB = 1.5 GB.
    EXPECT_TRUE(shows(view, "2 ticked \u00B7 1.5 GB"));
    click(header);
    EXPECT_EQ(disk.selectedFiles().size(), 3) << "from mixed the header ticks all";
    click(header);
    EXPECT_TRUE(disk.selectedFiles().isEmpty()) << "with all ticked it clears all";
}

TEST_F(LargeFilesViewTest, MovingToTheTrashAsksFirstAndCancelChangesNothing)
{
    // The two that move are real files of the size listed, as a measurement finds them.
    const auto onDisk = [this](const QString& relative, qint64 bytes) {
        const QString full = makeAllocatedFile(relative, bytes);
        return LargeFile {full, bytes, QFileInfo(full).lastModified()};
    };
    // 24'415 blocks of 4096 bytes are the fewest that reach 100 MB (100'003'840 bytes), and one
    // more block keeps big.mov first. Together they make 200'011'776 bytes, shown as 200 MB.
    // keep.zip lies exactly on the threshold and still counts as listed.
    measured({onDisk("big.mov", 24'416 * 4096), onDisk("mid.iso", 24'415 * 4096), file("keep.zip", 100 * MB)});
    DiskStore disk;
    disk.setLargeThreshold(100 * MB);
    LargeFilesView view(disk);
    show(view);
    click(button(view, "Move to Trash"));
    EXPECT_TRUE(asked.isEmpty()) << "nothing ticked: the button is disabled";

    click(row(view, "big.mov"));
    click(row(view, "mid.iso"));
    EXPECT_TRUE(shows(view, "2 ticked \u00B7 200 MB"));
    click(button(view, "Move to Trash"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, "Move 2 files to the Trash?");
    EXPECT_EQ(asked[0].message, "200 MB goes to the Trash. You can put files back from there until you empty it.");
    // The question was declined, so the ticks and the files stay as they were.
    EXPECT_EQ(disk.selectedFiles().size(), 2);
    EXPECT_TRUE(QFile::exists(path("big.mov")));

    answer = true;
    click(button(view, "Move to Trash"));
    // The move finishes while events run; one listed file left means that both have gone from the
    // store's list.
    ASSERT_TRUE(runEventsUntil([&] { return disk.largeFiles().size() == 1; }));
    EXPECT_FALSE(QFile::exists(path("big.mov")));
    EXPECT_FALSE(QFile::exists(path("mid.iso")));
    EXPECT_TRUE(row(view, "keep.zip"));
    EXPECT_FALSE(row(view, "big.mov"));
    EXPECT_TRUE(shows(view, "Tick files to move them to the Trash"));
}

TEST_F(LargeFilesViewTest, TheMagnifierRevealsWithoutTicking)
{
    measured({file("Movies/a.mov", 900 * MB)});
    DiskStore disk;
    LargeFilesView view(disk);
    show(view);
    QStringList revealed;
    // False stands for a file manager that could not show the file, which is what brings the log
    // line checked below.
    Platform::setRevealForTesting([&](const QString& shown) {
        revealed.append(shown);
        return false;
    });

    LargeFileRow* fileRow = row(view, "a.mov");
    ASSERT_TRUE(fileRow);
    EXPECT_TRUE(shows(*fileRow, "~/Movies"));
    auto* reveal = fileRow->findChild<RevealButton*>();
    EXPECT_FALSE(reveal->isVisible()) << "shown only under the pointer";
    hover(fileRow);
    ASSERT_TRUE(reveal->isVisible());
    EXPECT_EQ(reveal->toolTip(), "Show in File Manager");
    // The log is shared, so the new line is counted against the length just before the click.
    const qsizetype logged = ActivityLog::shared().lines().size();
    click(reveal);
    EXPECT_EQ(revealed, QStringList {path("Movies/a.mov")});
    EXPECT_TRUE(disk.selectedFiles().isEmpty());
    // A file manager that cannot show it leaves a line in the log rather than nothing at all.
    ASSERT_EQ(ActivityLog::shared().lines().size(), logged + 1);
    EXPECT_TRUE(ActivityLog::shared().lines().last().startsWith("[fail] ~/Movies/a.mov"));
}
