#include "ui/screens/disk/Treemap.h"

#include "engine/common/Format.h"
#include "ui/WidgetTest.h"

#include <QAccessible>
#include <QAccessibleInterface>

namespace {

FolderNode node(const QString& name, qint64 bytes, bool folder = true)
{
    return {QStringLiteral("/home/me/") + name, name, bytes, folder ? 10 : 1, folder, std::nullopt};
}

QList<QAccessible::Event>& sentEvents()
{
    static QList<QAccessible::Event> events;
    return events;
}

class TreemapTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        QAccessible::setActive(true);
        sentEvents().clear();
        QAccessible::installUpdateHandler([](QAccessibleEvent* event) { sentEvents().append(event->type()); });
    }

    void TearDown() override
    {
        QAccessible::installUpdateHandler(nullptr);
        QAccessible::setActive(false);
        WidgetTest::TearDown();
    }
};

} // namespace

// A reader finds the map as a list of the tiles that show words, each named and described as it
// reads; the tile under a point is found there, and pressing one opens what it shows.
TEST_F(TreemapTest, TheLabelledTilesAreItemsOfAList)
{
    QList<FolderNode> opened;
    Treemap map([&](const FolderNode& shown) { opened.append(shown); });
    map.resize(600, 400);
    map.show();
    map.setNodes({node("Movies", 600'000'000), node("Music", 300'000'000), node("notes.txt", 90'000'000, false),
                  node("tiny", 5'000'000)});

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&map);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 3) << "the tile too small for its name is not told";
    const QRect mapRect(map.mapToGlobal(QPoint()), map.size());
    const struct {
        QString name;
        qint64 bytes;
    } expected[] = {{"Movies", 600'000'000}, {"Music", 300'000'000}, {"notes.txt", 90'000'000}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* tile = list->child(i);
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->object(), nullptr);
        EXPECT_EQ(tile->role(), QAccessible::ListItem);
        EXPECT_EQ(tile->text(QAccessible::Name), expected[i].name);
        EXPECT_EQ(tile->text(QAccessible::Description), Format::bytes(expected[i].bytes));
        EXPECT_EQ(tile->parent(), list);
        EXPECT_EQ(list->indexOfChild(tile), i);
        EXPECT_FALSE(tile->state().invisible);
        EXPECT_TRUE(mapRect.contains(tile->rect()));
        EXPECT_EQ(list->childAt(tile->rect().center().x(), tile->rect().center().y()), tile);
    }

    QAccessibleActionInterface* press = list->child(2)->actionInterface();
    ASSERT_TRUE(press);
    press->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().path, "/home/me/notes.txt");
}

// Another level brings other tiles: the items follow, those left over say nothing, and a reader
// is told to read the list again.
TEST_F(TreemapTest, TheItemsFollowTheLevelShown)
{
    Treemap map([](const FolderNode&) {});
    map.resize(600, 400);
    map.show();
    map.setNodes({node("Movies", 600'000'000), node("Music", 300'000'000)});
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&map);
    ASSERT_EQ(list->childCount(), 2);
    QAccessibleInterface* second = list->child(1);
    sentEvents().clear();

    map.setNodes({node("trip.mov", 5'000'000, false)});
    ASSERT_EQ(list->childCount(), 1);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), "trip.mov");
    EXPECT_FALSE(second->isValid());
    EXPECT_TRUE(second->text(QAccessible::Name).isEmpty());
    EXPECT_EQ(list->indexOfChild(second), -1);
    // Events reach a listener only where the platform can turn accessibility on.
    if (QAccessible::isActive()) {
        EXPECT_TRUE(sentEvents().contains(QAccessible::ObjectReorder));
    }

    map.hide();
    EXPECT_TRUE(list->child(0)->state().invisible);
}
