#include "engine/ai/AIItem.h"
#include "engine/apps/AppInfo.h"
#include "engine/apps/AppLeftover.h"
#include "platform/gui/Reveal.h"
#include "stores/AIStore.h"
#include "stores/AppsStore.h"
#include "support/EventLoop.h"
#include "ui/WidgetTest.h"
#include "ui/screens/ai/AIRows.h"
#include "ui/screens/apps/AppRow.h"
#include "ui/screens/apps/LeftoverRow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

class RowMenusTest : public WidgetTest {};

} // namespace

// A row's context menu is open when the request for it returns (a menu in a loop of its own
// would hold up the assistive tool that asked), belongs to the row, and its item shows the row's
// files in the file manager.
TEST_F(RowMenusTest, ARowMenuOpensWithoutHoldingTheRequestAndItsItemReveals)
{
    AIStore ai(nullptr, [] { return AILiveSample {}; });
    AppsStore apps;
    AIItem model;
    model.id = "ollama:m";
    model.name = "m:latest";
    model.kind = AIKind::models;
    model.paths = {path(".ollama/models/manifests/registry.ollama.ai/library/m/latest")};
    AppInfo editor;
    editor.path = path("Applications/Editor.app");
    editor.name = "Editor";
    AppLeftover leftover;
    leftover.name = "Gone Tool";
    leftover.bundleID = "com.gone.tool";
    leftover.paths = {path("Library/Caches/com.gone.tool"), path("Library/Preferences/com.gone.tool.plist")};

    struct Case {
        const char* name;
        std::function<QWidget*()> make;
        QStringList revealed;
    };
    // The rows are made by factories, so each is built only when its turn comes. The leftover
    // expects both of its paths, in their stored order.
    const Case cases[] = {
        {"an AI item", [&] { return AIRows::itemRow(ai, model); }, model.paths.mid(0, 1)},
        {"an application", [&] { return new AppRow(apps, editor); }, {editor.path}},
        {"a leftover", [&] { return new LeftoverRow(apps, leftover); }, leftover.paths},
    };
    for (const Case& c : cases) {
        QStringList revealed;
        Platform::setRevealForTesting([&](const QString& shown) {
            revealed.append(shown);
            return true;
        });
        std::unique_ptr<QWidget> row(c.make());
        row->resize(600, 50);
        row->show();

        // Turns a hang into a failure: if the menu ran its own loop, sendEvent would not return,
        // but this timer would still fire inside that loop and close the menu.
        QTimer heldUp;
        heldUp.setSingleShot(true);
        QObject::connect(&heldUp, &QTimer::timeout, [&] {
            if (QWidget* open = QApplication::activePopupWidget()) {
                ADD_FAILURE() << c.name << ": the menu held up the request";
                open->close();
            }
        });
        heldUp.start(15'000);
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(10, 10), row->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(row.get(), &request);
        heldUp.stop();

        // The QPointer becomes null when the menu is deleted, which the last check of the case
        // waits for.
        const QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu) << c.name;
        EXPECT_EQ(menu->parent(), row.get()) << c.name;
        EXPECT_TRUE(revealed.isEmpty()) << c.name;
        // Down moves to the first item and Return triggers it; until then nothing may be revealed.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        EXPECT_TRUE(runEventsUntil([&] { return revealed.size() == c.revealed.size(); })) << c.name;
        EXPECT_EQ(revealed, c.revealed) << c.name;
        EXPECT_TRUE(runEventsUntil([&] { return menu.isNull(); })) << c.name << ": the closed menu stays";
    }
}
