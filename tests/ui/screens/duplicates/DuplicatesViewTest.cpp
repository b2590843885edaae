/*
 * Drives the duplicates screen as a user would, over real files in the test's home folder. Each
 * test writes its copies first, then builds an AppState and a view on it, presses "Find
 * duplicates" and runs the event loop until the store reports the search done. Only then are the
 * result rows, ticks and texts read from the widgets, and file changes from disk.
 */
#include "ui/screens/duplicates/DuplicatesView.h"
#include "app/AppState.h"
#include "support/EventLoop.h"
#include "ui/components/Badge.h"
#include "ui/components/CheckBox.h"
#include "ui/components/ElidedText.h"
#include "ui/components/RevealButton.h"
#include "ui/screens/duplicates/DuplicateFileRow.h"

#include "ui/WidgetTest.h"

#include <QDir>
#include <QFile>

#include <utime.h>

using namespace ScreenProbe;

class DuplicatesViewTest : public WidgetTest {
protected:
    // A copy of `contents` modified `daysAgo` days ago.
    void copy(const QString& relative, const QByteArray& contents, int daysAgo)
    {
        // The file must be written before its times are set, since writing stamps it with the
        // present. The modification time decides which copy counts as the newest.
        const QString full = makeFile(relative, contents);
        utimbuf times;
        times.actime = times.modtime = time(nullptr) - daysAgo * 86400;
        // A failed assertion here leaves only this helper; the test itself runs on.
        ASSERT_EQ(utime(full.toLocal8Bit().constData(), &times), 0);
    }

    static QList<DuplicateFileRow*> rows(const DuplicatesView& view)
    {
        // Rows made by a search may become visible only when pending events run, so these go
        // first; hidden rows are left out.
        QApplication::processEvents();
        QList<DuplicateFileRow*> shown;
        for (DuplicateFileRow* row : view.findChildren<DuplicateFileRow*>()) {
            if (row->isVisible())
                shown.append(row);
        }
        return shown;
    }

    // Finds the first visible row that shows the path in its short form, such as
    // ~/Desktop/report.pdf, or returns null. The tests look a row up again after a click rather
    // than keep the pointer.
    static DuplicateFileRow* row(const DuplicatesView& view, const QString& shownPath)
    {
        for (DuplicateFileRow* candidate : rows(view)) {
            if (shows(*candidate, shownPath))
                return candidate;
        }
        return nullptr;
    }
};

TEST_F(DuplicatesViewTest, EveryCopyButTheNewestIsTickedAndCanBeMovedToTheTrash)
{
    // Each copy has 200'000 bytes. One of the three is kept, so 2 × 200 KB = 400 KB is wasted and
    // ticked.
    const QByteArray report(200'000, 'r');
    copy("Downloads/report.pdf", report, 1);
    copy("Desktop/report.pdf", report, 5);
    copy("Downloads/report (1).pdf", report, 9);

    AppState state;
    DuplicatesView view(state);
    view.resize(1180, 728);
    view.show();
    EXPECT_TRUE(shows(view, "Not scanned yet"));
    EXPECT_TRUE(shows(view, "Identical files in Downloads and Desktop: keep one, trash the rest"));
    click(button(view, "Find duplicates"));
    ASSERT_TRUE(runEventsUntil([&] { return state.dupScanned(); }));

    ASSERT_EQ(rows(view).size(), 3);
    EXPECT_TRUE(shows(view, "3 copies \u00B7 400 KB wasted"));
    EXPECT_TRUE(shows(view, "400 KB taken by copies in Downloads and Desktop"));
    EXPECT_TRUE(shows(view, "2 selected \u00B7 400 KB"));
    // Newest first, by the ages of 1, 5 and 9 days given above, so index 0 is the copy left
    // unticked.
    const QStringList order {"~/Downloads/report.pdf", "~/Desktop/report.pdf", "~/Downloads/report (1).pdf"};
    for (qsizetype i = 0; i < order.size(); ++i) {
        DuplicateFileRow* copyRow = row(view, order[i]);
        ASSERT_TRUE(copyRow) << order[i].toStdString();
        EXPECT_EQ(copyRow->findChild<CheckBox*>()->mark(), i == 0 ? CheckBox::Mark::off : CheckBox::Mark::on);
        EXPECT_EQ(copyRow->findChild<Badge*>() != nullptr, i == 0) << "only the newest copy carries the badge";
    }

    // The magnifier reveals the copy and leaves its tick alone.
    QStringList revealed;
    // Takes the place of the file manager and records the path; true reports that the file was
    // shown.
    Platform::setRevealForTesting([&](const QString& shown) {
        revealed.append(shown);
        return true;
    });
    click(row(view, order[1])->findChild<RevealButton*>());
    EXPECT_EQ(revealed, QStringList {path("Desktop/report.pdf")});
    EXPECT_TRUE(state.selectedDups().contains(path("Desktop/report.pdf")));

    // Ticking the newest too and moving all three leaves no group.
    click(row(view, order[0]));
    EXPECT_EQ(row(view, order[0])->findChild<CheckBox*>()->mark(), CheckBox::Mark::on);
    EXPECT_TRUE(shows(view, "3 selected \u00B7 600 KB"));
    click(button(view, "Move to Trash"));
    // The move ends while events run, so wait for the store to drop the group, then let the view
    // catch up before its texts are read.
    ASSERT_TRUE(runEventsUntil([&] { return state.dupGroups().isEmpty(); }));
    QApplication::processEvents();
    EXPECT_TRUE(shows(view, "No duplicates"));
    EXPECT_TRUE(button(view, "Scan again"));
    EXPECT_FALSE(QFile::exists(path("Desktop/report.pdf")));
}

// A long name gives way: every copy's date and size and each group's "N copies · … wasted" show
// whole, and the date and size columns stay in the same place from group to group.
TEST_F(DuplicatesViewTest, ALongNameGivesWayToTheDatesSizesAndWhatIsWasted)
{
    // 184 characters: too long for the row at this width, yet under the 255 bytes that common
    // Linux file systems allow in a name.
    const QString longName = QString(180, QLatin1Char('n')) + QStringLiteral(".pdf");
    copy("Downloads/" + longName, QByteArray(3'000'000, 'a'), 1);
    copy("Desktop/" + longName, QByteArray(3'000'000, 'a'), 2);
    copy("Downloads/b.txt", QByteArray(200'000, 'b'), 3);
    // 400 days back falls in an earlier year than the other dates, so the columns are compared
    // across years too.
    copy("Desktop/b.txt", QByteArray(200'000, 'b'), 400);

    AppState state;
    DuplicatesView view(state);
    view.resize(1040, 652);
    view.show();
    click(button(view, "Find duplicates"));
    ASSERT_TRUE(runEventsUntil([&] { return state.dupScanned(); }));
    const QList<DuplicateFileRow*> shown = rows(view);
    ASSERT_EQ(shown.size(), 4);

    // An elided text is narrower than its size hint; one at least that wide shows in full.
    const auto whole = [](const ElidedText* text) { return text->width() >= text->sizeHint().width(); };
    QSet<int> dateColumns;
    QSet<int> sizeColumns;
    for (DuplicateFileRow* copyRow : shown) {
        const QList<ElidedText*> texts = copyRow->findChildren<ElidedText*>();
        ASSERT_EQ(texts.size(), 3) << "path, date, size";
        const bool isLong = texts[0]->text().contains(longName);
        EXPECT_EQ(whole(texts[0]), !isLong) << texts[0]->text().toStdString();
        for (const ElidedText* figure : {texts[1], texts[2]})
            EXPECT_TRUE(whole(figure)) << figure->text().toStdString();
        // Dates are compared by their left edge and sizes by their right, in the view's
        // coordinates. A set that ends with one entry means that all four rows agree.
        dateColumns.insert(texts[1]->mapTo(&view, QPoint()).x());
        sizeColumns.insert(texts[2]->mapTo(&view, QPoint()).x() + texts[2]->width());
    }
    EXPECT_EQ(dateColumns.size(), 1);
    EXPECT_EQ(sizeColumns.size(), 1);

    int wastedTexts = 0;
    for (const ElidedText* text : view.findChildren<ElidedText*>()) {
        if (!text->text().endsWith(QStringLiteral(" wasted")))
            continue;
        ++wastedTexts;
        EXPECT_TRUE(whole(text)) << text->text().toStdString();
    }
    // One text for each of the two groups; the count keeps the loop from passing without having
    // checked any.
    EXPECT_EQ(wastedTexts, 2);
    // The folder must exist before the picture is saved. The result of the save is not checked.
    QDir().mkpath(QStringLiteral(SHOTS_DIR));
    view.grab().save(QStringLiteral(SHOTS_DIR "/duplicates-long-name.png"));
}
