#include "ui/components/LazyList.h"
#include "support/EventLoop.h"
#include "ui/components/ListRow.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Rows that leave are deleted once control is back in the event loop.
void settle()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A list of rows named by their keys, 20 high, each made row noting its key.
struct Keyed {
    QStringList keys;
    QStringList changed; // keys whose kept rows no longer show their row
    int made = 0;

    LazyList::Rows rows()
    {
        return {
            .count = keys.size(),
            .height = [](qsizetype) { return 20; },
            .ruled = [](qsizetype index) { return index % 2 == 1; },
            .key = [this](qsizetype index) { return keys.at(index); },
            .make =
                [this](qsizetype index) {
                    ++made;
                    auto* row = new QWidget;
                    row->setObjectName(keys.at(index));
                    return row;
                },
            .reuse = [this](QWidget* row, qsizetype) { return !changed.contains(row->objectName()); },
        };
    }
};

// `count` rows keyed by their index.
Keyed numbered(int count)
{
    Keyed source;
    for (int index = 0; index < count; ++index)
        source.keys.append(QString::number(index));
    return source;
}

} // namespace

// A row's widget stays while its key does and it still shows its row; it moves with its row, and
// is made again or deleted otherwise.
TEST(LazyList, KeepsRowsByKey)
{
    Keyed source {.keys = {"a", "b", "c", "d"}, .changed = {}};
    LazyList list;
    list.resize(200, 400);
    list.setRows(source.rows());
    list.show();
    settle();
    ASSERT_EQ(list.builtRows().size(), 4);
    EXPECT_EQ(source.made, 4);
    // Rules follow the second and fourth rows only.
    EXPECT_EQ(list.builtRow(2)->y(), 41);
    EXPECT_EQ(list.builtRow(3)->y(), 61);
    QPointer<QWidget> a = list.builtRow(0);
    QPointer<QWidget> b = list.builtRow(1);
    QPointer<QWidget> c = list.builtRow(2);

    source.keys = {"c", "a", "e"};
    source.changed = {"a"};
    list.setRows(source.rows());
    settle();
    EXPECT_EQ(list.builtRow(0), c.data());
    EXPECT_EQ(c->y(), 0);
    EXPECT_FALSE(a) << "a changed: made again";
    EXPECT_FALSE(b) << "b left the list";
    EXPECT_EQ(list.builtRow(1)->objectName(), "a");
    EXPECT_EQ(list.builtRow(2)->y(), 41);
    EXPECT_EQ(source.made, 6);

    source.keys.clear();
    list.setRows(source.rows());
    EXPECT_TRUE(list.builtRows().isEmpty());
}

// Only the rows near the view are made; those scrolled far away are deleted.
TEST(LazyList, MakesOnlyTheRowsNearTheView)
{
    Keyed source = numbered(1000);
    LazyList list;
    list.resize(200, 300);
    list.setRows(source.rows());
    list.show();
    settle();
    const int near = (list.viewport()->height() + 2 * LazyList::margin) / 20 + 2;
    EXPECT_LE(list.builtRows().size(), near);
    EXPECT_TRUE(list.builtRow(0));

    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
    settle();
    EXPECT_LE(list.builtRows().size(), near);
    EXPECT_EQ(list.widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), list.builtRows().size());
    EXPECT_FALSE(list.builtRow(0));
    EXPECT_TRUE(list.builtRow(999));
}

// A row that holds the focus and scrolls away leaves the focus with the list, which stays where it
// was scrolled to rather than scrolling back to the row the focus would pass on to.
TEST(LazyList, AFocusedRowScrolledAwayLeavesTheFocusWithTheList)
{
    Keyed source = numbered(1000);
    LazyList list;
    list.resize(200, 300);
    list.setRows(source.rows());
    list.show();
    list.activateWindow();
    ASSERT_TRUE(runEventsUntil([&list] { return list.isActiveWindow(); }));
    for (QWidget* row : list.builtRows())
        row->setFocusPolicy(Qt::StrongFocus);
    list.builtRow(1)->setFocus();
    ASSERT_TRUE(list.builtRow(1)->hasFocus());

    QScrollBar* scroll = list.verticalScrollBar();
    scroll->setValue(scroll->maximum());
    settle();
    EXPECT_EQ(scroll->value(), scroll->maximum());
    EXPECT_FALSE(list.builtRow(1));
    EXPECT_TRUE(list.builtRow(999));
    EXPECT_TRUE(list.hasFocus());
}

namespace {

// A shown, active list of `count` kit rows 20 high, each named by its index.
class KeyboardList : public LazyList {
public:
    explicit KeyboardList(int count)
    {
        resize(200, 300);
        setRows({
            .count = count,
            .height = [](qsizetype) { return 20; },
            .ruled = {},
            .key = [](qsizetype index) { return QString::number(index); },
            .make =
                [](qsizetype index) {
                    auto* row = new ListRow(20);
                    row->setObjectName(QString::number(index));
                    return row;
                },
            .reuse = {},
        });
        show();
        activateWindow();
    }

    // Gives row `index`, made now, the focus as the keyboard would.
    void focusRow(qsizetype index) { builtRow(index)->setFocus(Qt::TabFocusReason); }

    // Presses `key` on the focused widget and names the widget focused then.
    static QString press(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget(), key);
        settle();
        QWidget* focused = QApplication::focusWidget();
        return focused ? focused->objectName() : QStringLiteral("none");
    }
};

} // namespace

// The keys that step through a list's rows, one row at a time, far past the rows made at first,
// and back: each step lands on the row of the next index in the list, whatever order the rows
// were made in.
TEST(LazyList, TheKeyboardStepsThroughTheRowsInListOrder)
{
    struct Keys {
        Qt::Key forward;
        Qt::Key back;
    };
    for (const Keys keys : {Keys {Qt::Key_Down, Qt::Key_Up}, Keys {Qt::Key_Tab, Qt::Key_Backtab}}) {
        SCOPED_TRACE(QTest::toString(keys.forward));
        KeyboardList list(300);
        ASSERT_TRUE(runEventsUntil([&list] { return list.isActiveWindow(); }));
        list.focusRow(0);

        // Well past the rows in sight and those made around them.
        const int steps = 2 * list.builtRows().size();
        for (int index = 1; index <= steps; ++index)
            ASSERT_EQ(KeyboardList::press(keys.forward), QString::number(index));
        for (int index = steps - 1; index >= 0; --index)
            ASSERT_EQ(KeyboardList::press(keys.back), QString::number(index));
        EXPECT_EQ(list.verticalScrollBar()->value(), 0);
    }
}

// The arrows stop at the list's ends, and move on from a focused row the list was scrolled away
// from, one that is still made but whose neighbour is not.
TEST(LazyList, TheArrowsStayInTheList)
{
    KeyboardList list(300);
    ASSERT_TRUE(runEventsUntil([&list] { return list.isActiveWindow(); }));
    list.focusRow(0);
    EXPECT_EQ(KeyboardList::press(Qt::Key_Up), "0");

    list.focusRow(10);
    QScrollBar* scroll = list.verticalScrollBar();
    scroll->setValue(10 * 20 + LazyList::margin + 10);
    settle();
    ASSERT_TRUE(list.builtRow(10));
    ASSERT_FALSE(list.builtRow(9));
    EXPECT_EQ(KeyboardList::press(Qt::Key_Up), "9");

    scroll->setValue(scroll->maximum());
    settle();
    list.focusRow(299);
    EXPECT_EQ(KeyboardList::press(Qt::Key_Down), "299");
    EXPECT_EQ(KeyboardList::press(Qt::Key_Up), "298");
}
