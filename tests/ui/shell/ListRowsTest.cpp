/*
 * Reads the lists of a real ContentView as a screen reader and a keyboard user meet them. Both
 * tests call open(), which shows and activates the window and scans, then show() to pick a tab.
 * The first then walks the accessible object of each visible row and compares it with the words
 * drawn there. The second runs a table of actions: each returns one predicate for when the action
 * is over and one for where the focus must be, and the loop polls them in that order.
 */
#include "ui/shell/AccessibilityTest.h"

#include "engine/ai/AICatalog.h"
#include "stores/ProjectsStore.h"
#include "support/OllamaFiles.h"
#include "ui/components/CheckBox.h"
#include "ui/components/kit/KitRows.h"
#include "ui/shell/ContentView.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QTest>

#include <functional>

namespace {

// Qt owns the interface and drops it with the widget, so callers must not delete it or keep it
// longer than the row.
QAccessibleInterface* iface(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// Rows come in the order of the child lists, not by position on screen. Rows of a hidden screen
// are left out, because isVisible() needs every ancestor shown.
QList<QWidget*> shownRows(QWidget& window)
{
    QList<QWidget*> rows;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (Kit::isRow(widget) && widget->isVisible())
            rows.append(widget);
    }
    return rows;
}

// Text for a failure message, such as TaskRow "Caches", or "nothing" when no widget has the focus.
QString focusDescription()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("nothing");
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(focus->metaObject()->className()), iface(focus)->text(QAccessible::Name));
}

// The focus is on something a reader can name.
bool named(QWidget* focus)
{
    // Needs a focus that is not null; the polling loop at the end checks that before it calls a
    // predicate.
    return !iface(focus)->text(QAccessible::Name).isEmpty();
}

} // namespace

// The home every screen is read on, with more in its lists: a second project, a second large
// file, a third copy of the photo and two Ollama models.
class ListRowsTest : public AccessibilityTest {
protected:
    void SetUp() override
    {
        AccessibilityTest::SetUp();
        makeFile("code/web/package.json", QByteArray("{}"));
        makeFile("code/web/node_modules/pkg/index.js", 300'000);
        makeAllocatedFile("Downloads/backup.tar", 110 * 1024 * 1024);
        makeFile("Desktop/photo copy 2.jpg", QByteArray(400'000, 'p'));
        // This setting is static and outlives the fixture, so TearDown() has to clear it or later
        // tests in the process would inherit it.
        AICatalog::setSystemApplicationsForTesting(makeDir("../SystemApplications"));
        const QString store = path(".ollama/models");
        // Each model has a blob and digest of its own, so the two share no data. The manifest
        // "m/latest" is the model that the second test looks up as "m:latest".
        OllamaFiles::blob(store, OllamaFiles::digest('a'), 600'000);
        OllamaFiles::blob(store, OllamaFiles::digest('b'), 600'000);
        OllamaFiles::manifest(store, "m/latest", {OllamaFiles::digest('a')});
        OllamaFiles::manifest(store, "n/latest", {OllamaFiles::digest('b')});
        answer = true;
    }

    void TearDown() override
    {
        AICatalog::setSystemApplicationsForTesting({});
        AccessibilityTest::TearDown();
    }

    void open(ContentView& view, AppState& state)
    {
        view.resize(1180, 780);
        view.show();
        QApplication::setActiveWindow(&view);
        // QApplication::focusWidget() is null while no window of the program is active, so without
        // this wait the focus checks would have nothing to look at.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        scanAll(state);
    }

    // Settles after the switch, so the rows are read only after pending events have run. Call
    // open() first, as rows count only in a shown window.
    void show(AppState& state, AppTab tab)
    {
        state.setTab(tab);
        ScreenProbe::settle();
    }
};

// Each row of every list is one object: a list item, or a check box where it ticks, named with
// its first words and described by the rest of the words drawn on it; a control inside a row
// tells the row it acts on after its own words.
TEST_F(ListRowsTest, EachRowIsOneObjectWithItsTitleAndWords)
{
    AppState state;
    ContentView view(state);
    open(view, state);
    state.scanProjects();
    // Both halves are needed: a scan that has not begun yet is not scanning either.
    ASSERT_TRUE(runEventsUntil([&] { return state.projectsStore().projectsScanned() && !state.projectsScanning(); }));

    // At least one row of the tab must inherit the class named here; the others may be of any
    // kind. "QWidget" for the AI tab fits any row, so there it only asks that a row exists.
    const QList<std::pair<AppTab, const char*>> lists {
        {AppTab::clean, "TaskRow"},
        {AppTab::disk, "ShareRow"},
        {AppTab::largeFiles, "LargeFileRow"},
        {AppTab::duplicates, "DuplicateFileRow"},
        {AppTab::apps, "AppRow"},
        {AppTab::projects, "ProjectRow"},
        {AppTab::ai, "QWidget"},
        {AppTab::monitor, "ProcessRow"},
    };
    for (const auto& [tab, rowClass] : lists) {
        SCOPED_TRACE(toRaw(tab).toStdString());
        show(state, tab);
        // The process rows are waited for, as they need not be there once the tab has settled.
        if (tab == AppTab::monitor)
            ASSERT_TRUE(runEventsUntil([&] { return !shownRows(view).isEmpty(); }));
        // No events are run from here to the end of this pass, which keeps the row pointers valid
        // while they are read.
        const QList<QWidget*> rows = shownRows(view);
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const QWidget* row) { return row->inherits(rowClass); }))
            << "no " << rowClass << " is a row";
        for (QWidget* row : rows) {
            QAccessibleInterface* item = iface(row);
            const QString name = item->text(QAccessible::Name);
            const QString description = item->text(QAccessible::Description);
            SCOPED_TRACE(name.toStdString() + " / " + description.toStdString());
            EXPECT_TRUE(item->role() == QAccessible::ListItem || item->role() == QAccessible::CheckBox);
            // The two must agree in both directions: a check box drawn on the row makes it a check
            // box, and one that belongs to something else inside the row does not.
            EXPECT_EQ(item->role() == QAccessible::CheckBox,
                      row->findChild<CheckBox*>() && ReaderProbe::drawnOn(row->findChild<CheckBox*>()) == row);
            EXPECT_FALSE(name.isEmpty());
            EXPECT_TRUE(item->state().focusable);
            // Collects the words of the parts drawn on the row itself and skips those of a control
            // inside it, for which drawnOn() gives another widget. With the parts "web", "300 KB"
            // and "code", the name must be "web" and the description must contain the other two.
            // The first part with words in child order has to be the title, so reordering the
            // children of a row can break this.
            QStringList words;
            for (QWidget* part : row->findChildren<QWidget*>()) {
                if (ReaderProbe::drawnOn(part) == row && part->isVisibleTo(row)
                    && !ReaderProbe::wordsOf(part).isEmpty())
                    words.append(ReaderProbe::wordsOf(part));
            }
            if (!words.isEmpty()) {
                EXPECT_EQ(words.front(), name);
            }
            for (const QString& word : words.mid(1))
                EXPECT_TRUE(description.contains(word)) << word.toStdString();
            for (int i = 0; i < item->childCount(); ++i) {
                QAccessibleInterface* control = item->child(i);
                // The link must hold both ways, or a reader could go into a control and not come
                // back to its row.
                EXPECT_EQ(control->parent(), item);
                const QString controlName = control->text(QAccessible::Name);
                EXPECT_FALSE(controlName.isEmpty());
                // A control with the same name as the row passes as it is. Otherwise its
                // description must hold that name: "Clean" on the row "web" needs "web" in its
                // description.
                EXPECT_TRUE(controlName == name || control->text(QAccessible::Description).contains(name))
                    << controlName.toStdString()
                    << " does not tell which row it acts on: " << control->text(QAccessible::Description).toStdString();
            }
        }
    }
}

namespace {

// What the user did, how to know it is over, and where the focus must be then.
struct AfterAction {
    // Polled while events run, after the action has returned, so it may capture the state by
    // reference but locals of the action only by value.
    std::function<bool()> done;
    // Called only with a visible widget, never with null.
    std::function<bool(QWidget* focus)> focused;
};

struct FocusCase {
    const char* what;
    AppTab tab;
    // Puts the focus where the user would and acts as they would.
    std::function<AfterAction(QWidget& view, AppState& state)> act;
};

// inherits() accepts base classes too, so "QAbstractButton" finds any row that is a button. An
// empty `also` accepts every row of the class; null means that none fits.
QWidget* firstRow(QWidget& view, const char* rowClass, const std::function<bool(QWidget*)>& also = {})
{
    for (QWidget* row : shownRows(view)) {
        if (row->inherits(rowClass) && (!also || also(row)))
            return row;
    }
    return nullptr;
}

// Matches by prefix, so a label may go on with a count or size: "Clean " fits "Clean 2 items" but
// not a bare "Clean". Null also serves as the sign that a button has gone or is disabled.
QAbstractButton* namedButton(QWidget& within, const QString& prefix)
{
    for (QAbstractButton* button : within.findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->isEnabled() && button->text().startsWith(prefix))
            return button;
    }
    return nullptr;
}

// Presses by the accessible action rather than by mouse or key, so a case can leave the focus on
// the row whose removal it tests.
void pressThroughReader(QWidget* button)
{
    ASSERT_TRUE(button);
    QAccessibleActionInterface* action = iface(button)->actionInterface();
    ASSERT_TRUE(action);
    action->doAction(QAccessibleActionInterface::pressAction());
}

// The key goes to whatever has the focus, so each case calls setFocus() first.
void key(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

// Asks the state told to a reader, not QWidget::isEnabled(), since the two can differ.
bool tickable(QWidget* row)
{
    return !iface(row)->state().disabled;
}

// The focus is on the row known by `key`, or inside it.
std::function<bool(QWidget*)> onRow(const QString& key)
{
    // The key is copied into the predicate, because the row it was read from may be gone when the
    // predicate runs. A focus outside all rows gives a null row and fails.
    return [key](QWidget* focus) {
        QWidget* row = Kit::rowOf(focus);
        return row && Kit::rowKey(row) == key;
    };
}

// The focus is on a row of the kind `rowClass`.
std::function<bool(QWidget*)> onAnyRow(const char* rowClass)
{
    // Only the pointer is kept, so pass a string literal.
    return [rowClass](QWidget* focus) {
        QWidget* row = Kit::rowOf(focus);
        return row && row->inherits(rowClass);
    };
}

} // namespace

// After a tick that makes the row again, a clean, a move to the Trash or a row that opens another
// screen, the focus is on the same row, else a row of the same list, else a control of the screen
// shown: never on nothing, and never on the window's own buttons.
TEST_F(ListRowsTest, TheFocusStaysInPlaceWhenItsRowGoes)
{
    // Each case gets a fresh state and window, but all of them share the files made once in
    // SetUp(). What one case cleans or moves to the Trash is gone for those after it, so the order
    // matters and a new case must leave enough for the rest.
    const QList<FocusCase> cases {
        {"a task ticked with Space", AppTab::clean,
         [](QWidget& view, AppState& state) -> AfterAction {
             QWidget* row = firstRow(view, "TaskRow", tickable);
             row->setFocus(Qt::TabFocusReason);
             key(Qt::Key_Space);
             return {[&state] { return !state.selected().isEmpty(); }, onRow(Kit::rowKey(row))};
         }},
        {"an AI item ticked with Space, its row made again", AppTab::ai,
         [](QWidget& view, AppState& state) -> AfterAction {
             // The models are not listed until their tool is opened, so the first row is opened
             // with Return and settled before the model is looked for.
             QWidget* tool = firstRow(view, "QAbstractButton");
             tool->setFocus(Qt::TabFocusReason);
             key(Qt::Key_Return);
             ScreenProbe::settle();
             // The role tells the model that can be ticked from a row that merely opens.
             QWidget* item = firstRow(view, "QAbstractButton", [](QWidget* row) {
                 return iface(row)->role() == QAccessible::CheckBox
                     && iface(row)->text(QAccessible::Name) == "m:latest";
             });
             // A predicate that is never true makes the wait in the loop fail, which ends the test
             // with a message. The empty second predicate is then never called.
             if (!item)
                 return {[] { return false; }, {}};
             // Read before Space is pressed, since the tick makes the row again and `item` must
             // not be used afterwards.
             const QString itemKey = Kit::rowKey(item);
             item->setFocus(Qt::TabFocusReason);
             key(Qt::Key_Space);
             return {[&state] { return !state.ai().selection().isEmpty(); }, onRow(itemKey)};
         }},
        {"the ticked task cleaned", AppTab::clean,
         [](QWidget& view, AppState& state) -> AfterAction {
             QWidget* row = firstRow(view, "TaskRow", tickable);
             row->setFocus(Qt::TabFocusReason);
             key(Qt::Key_Space);
             pressThroughReader(namedButton(view, QStringLiteral("Clean ")));
             // Being idle is not enough, as the state is idle before the clean starts too; the
             // selection, filled by the tick, must also have emptied. Any task row may then hold
             // the focus.
             return {[&state] { return !state.isBusy() && state.selected().isEmpty(); }, onAnyRow("TaskRow")};
         }},
        {"a large file moved to the Trash", AppTab::largeFiles,
         [](QWidget& view, AppState& state) -> AfterAction {
             QWidget* row = firstRow(view, "LargeFileRow");
             row->setFocus(Qt::TabFocusReason);
             key(Qt::Key_Space);
             // Taken before the press, so that the wait ends when the list becomes shorter,
             // whatever its length was.
             const qsizetype before = state.disk().largeFiles().size();
             pressThroughReader(namedButton(view, QStringLiteral("Move to Trash")));
             return {[&state, before] { return state.disk().largeFiles().size() < before; }, onAnyRow("LargeFileRow")};
         }},
        {"a copy moved to the Trash from its button", AppTab::duplicates,
         [](QWidget& view, AppState& state) -> AfterAction {
             // value(0) gives an empty group when there is none, so this cannot index past the
             // end. The third copy in the home lets a group go from 3 files to 2 and still have
             // duplicates to show.
             const qsizetype before = state.duplicates().dupGroups().value(0).files.size();
             QAbstractButton* trash = namedButton(view, QStringLiteral("Move to Trash"));
             trash->setFocus(Qt::TabFocusReason);
             key(Qt::Key_Return);
             return {[&state, before] { return state.duplicates().dupGroups().value(0).files.size() < before; },
                     [](QWidget* focus) { return Kit::screenOf(focus) && named(focus); }};
         }},
        {"a project's build output cleaned", AppTab::projects,
         [](QWidget& view, AppState& state) -> AfterAction {
             state.scanProjects();
             if (!runEventsUntil([&] { return state.projectsStore().projectsScanned() && !state.projectsScanning(); }))
                 return {[] { return false; }, {}};
             ScreenProbe::settle();
             QWidget* row = firstRow(view, "ProjectRow");
             QAbstractButton* clean = namedButton(*row, QStringLiteral("Clean"));
             clean->setFocus(Qt::TabFocusReason);
             key(Qt::Key_Return);
             // No cleaning in progress is also true before it starts, so the button must have gone
             // from the row as well. The project itself stays listed, and the focus must be on
             // that same row.
             return {[&state, row] {
                         return state.projectsStore().projectCleaning().isEmpty() && !namedButton(*row, "Clean");
                     },
                     onRow(Kit::rowKey(row))};
         }},
        {"the Duplicates row opening its screen", AppTab::clean,
         [](QWidget& view, AppState& state) -> AfterAction {
             QAbstractButton* duplicates = namedButton(view, QStringLiteral("Duplicates"));
             duplicates->setFocus(Qt::TabFocusReason);
             key(Qt::Key_Return);
             // The row goes with the screen it is on, so the focus has to land inside the new
             // screen, not just anywhere in the window.
             return {[&state] { return state.tab() == AppTab::duplicates; },
                     [](QWidget* focus) {
                         QWidget* screen = Kit::screenOf(focus);
                         return screen && screen->inherits("DuplicatesView");
                     }};
         }},
    };
    for (const FocusCase& focusCase : cases) {
        SCOPED_TRACE(focusCase.what);
        AppState state;
        ContentView view(state);
        open(view, state);
        show(state, focusCase.tab);
        const AfterAction outcome = focusCase.act(view, state);
        // A case whose action never finishes ends the whole test, while a misplaced focus below is
        // only recorded and the next case still runs.
        ASSERT_TRUE(runEventsUntil(outcome.done));
        ScreenProbe::settle();
        // The focus may be moved a little after the rows have changed, so it is polled for up to
        // 3000 ms rather than read once.
        EXPECT_TRUE(runEventsUntil(
            [&] {
                QWidget* focus = QApplication::focusWidget();
                return focus && focus->isVisible() && outcome.focused(focus);
            },
            3000))
            << "the focus is on " << focusDescription().toStdString();
    }
}
