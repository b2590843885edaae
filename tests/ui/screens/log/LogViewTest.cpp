/*
 * Checks that the log screen follows the shared ActivityLog: the hint while it is empty, scrolling
 * as lines arrive, dropping old rows at the capacity, and copying. Lines go into the log directly;
 * settle() then lets the view take them in before the list, its model and its scroll bar are read.
 */
#include "ui/screens/log/LogView.h"
#include "engine/common/ActivityLog.h"
#include "ui/components/KitText.h"

#include <QApplication>
#include <QClipboard>
#include <QListView>
#include <QScrollBar>
#include <QTest>

#include "ui/WidgetTest.h"

namespace {

void addLines(int count, const QString& prefix = QStringLiteral("[scan] line "))
{
    for (int i = 0; i < count; ++i)
        ActivityLog::shared().add(prefix + QString::number(i));
}

void settle()
{
    // Handling one event can post others, such as a layout or a repaint, so a single pass may
    // leave work undone.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Opens the view at a fixed size and settles it before `list` is looked up. The list lives inside
// the view, so the pointer is good as long as this object.
struct Shown {
    LogView view {ActivityLog::shared()};
    QListView* list = nullptr;

    Shown()
    {
        view.resize(1180, 728);
        view.show();
        settle();
        list = view.findChild<QListView*>();
    }
    QScrollBar* bar() const { return list->verticalScrollBar(); }
};

} // namespace

// The shared log outlives every view; the fixture empties it for each test.
class LogViewTest : public WidgetTest {};

TEST_F(LogViewTest, AnEmptyLogShowsOnlyTheHint)
{
    // A line left in the shared log by another test would hide the hint, so the test stops here if
    // there is one.
    ASSERT_TRUE(ActivityLog::shared().lines().isEmpty());
    Shown shown;
    QStringList visibleTexts;
    for (KitText* text : shown.view.findChildren<KitText*>()) {
        if (text->isVisible())
            visibleTexts.append(text->text());
    }
    EXPECT_TRUE(visibleTexts.contains("Nothing yet. Run a scan."));
    EXPECT_FALSE(shown.list->isVisible());

    ActivityLog::shared().add(QStringLiteral("\u2014 Scan started \u2014"));
    settle();
    EXPECT_TRUE(shown.list->isVisible());
    EXPECT_EQ(shown.list->model()->rowCount(), 1);
    for (KitText* text : shown.view.findChildren<KitText*>())
        EXPECT_FALSE(text->isVisible() && text->text() == "Nothing yet. Run a scan.");
}

// Opening shows the first line; a new line scrolls to the newest; at the cap of 2000 lines the
// count stays and the view keeps its place while the rows shift under it.
TEST_F(LogViewTest, FollowsNewLinesUntilTheCap)
{
    addLines(300);
    Shown shown;
    ASSERT_GT(shown.bar()->maximum(), 0);
    EXPECT_EQ(shown.bar()->value(), 0);

    ActivityLog::shared().add(QStringLiteral("newest"));
    settle();
    EXPECT_EQ(shown.bar()->value(), shown.bar()->maximum());
    // Rows 0 to 299 hold the first lines, so the newest is row 300.
    const QModelIndex newest = shown.list->model()->index(300, 0);
    EXPECT_EQ(newest.data().toString(), "newest");
    EXPECT_TRUE(shown.list->viewport()->rect().contains(shown.list->visualRect(newest)));

    // 300 lines and "newest" make 301, so this fills the log exactly to its capacity without
    // dropping any.
    addLines(ActivityLog::capacity - 301, QStringLiteral("more "));
    settle();
    ASSERT_EQ(shown.list->model()->rowCount(), ActivityLog::capacity);
    // From halfway down, a jump to either end would show up as a changed value.
    shown.bar()->setValue(shown.bar()->maximum() / 2);
    const int kept = shown.bar()->value();
    const QString firstBefore = shown.list->model()->index(0, 0).data().toString();

    ActivityLog::shared().add(QStringLiteral("past the cap"));
    settle();
    EXPECT_EQ(shown.list->model()->rowCount(), ActivityLog::capacity);
    EXPECT_EQ(shown.bar()->value(), kept);
    // The oldest line went to make room, so row 0 holds another text.
    EXPECT_NE(shown.list->model()->index(0, 0).data().toString(), firstBefore);
    EXPECT_EQ(shown.list->model()->index(ActivityLog::capacity - 1, 0).data().toString(), "past the cap");
}

// Selected lines copy as text, oldest first, one per line.
TEST_F(LogViewTest, SelectedLinesCopyAsText)
{
    addLines(5);
    Shown shown;
    auto* model = shown.list->model();
    // Row 3 is selected before row 1 to prove that the copy follows the log's order, not the order
    // of selection. Select adds a row without clearing the others.
    shown.list->selectionModel()->select(model->index(3, 0), QItemSelectionModel::Select);
    shown.list->selectionModel()->select(model->index(1, 0), QItemSelectionModel::Select);
    shown.list->setFocus();
    QTest::keySequence(shown.list, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "[scan] line 1\n[scan] line 3");
}
