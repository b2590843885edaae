/*
 * Opens a real context menu over an owner widget and ends it in different ways, counting how often
 * the item's action runs. Each case builds a new owner and menu, checks the open state first, then
 * ends the menu and runs events until it is deleted.
 */
#include "ui/components/ContextMenu.h"
#include "support/EventLoop.h"
#include "ui/WidgetTest.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

namespace {

class ContextMenuTest : public WidgetTest {};

} // namespace

// The menu is open when the call returns; however it ends (an item chosen, Escape, its owner
// gone) it goes, and only a chosen item's action runs.
TEST_F(ContextMenuTest, TheMenuIsOpenWhenTheCallReturnsAndGoesOnceClosed)
{
    struct Case {
        const char* name;
        std::function<void(QMenu&, std::unique_ptr<QWidget>&)> end;
        bool chosen;
    };
    const Case cases[] = {
        {"an item chosen",
         [](QMenu& menu, auto&) {
             // Down highlights the first item, which Return then triggers.
             QTest::keyClick(&menu, Qt::Key_Down);
             QTest::keyClick(&menu, Qt::Key_Return);
         },
         true},
        {"Escape", [](QMenu& menu, auto&) { QTest::keyClick(&menu, Qt::Key_Escape); }, false},
        {"its owner gone", [](QMenu&, std::unique_ptr<QWidget>& owner) { owner.reset(); }, false},
    };
    for (const Case& c : cases) {
        auto owner = std::make_unique<QWidget>();
        owner->resize(300, 200);
        owner->show();
        int runs = 0;
        // The owner is also the action's context object, so the connection ends with it.
        const QPointer<QMenu> menu = ContextMenu::popUp(owner.get(), QPoint(10, 10), [&](QMenu& items) {
            items.addAction(QStringLiteral("Show in File Manager"), owner.get(), [&runs] { ++runs; });
        });
        ASSERT_TRUE(menu) << c.name;
        EXPECT_TRUE(menu->isVisible()) << c.name;
        EXPECT_EQ(menu->parent(), owner.get()) << c.name;
        EXPECT_EQ(runs, 0) << c.name;

        c.end(*menu, owner);
        // `menu` is a `QPointer`, which turns null on deletion; in the last case the owner's
        // destruction deletes the menu as its child.
        EXPECT_TRUE(runEventsUntil([&] { return menu.isNull(); })) << c.name << ": the closed menu stays";
        EXPECT_EQ(runs, c.chosen ? 1 : 0) << c.name;
    }
}
