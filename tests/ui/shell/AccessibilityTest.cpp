#include "ui/shell/AccessibilityTest.h"

#include "ui/Symbols.h"
#include "ui/components/CheckBox.h"
#include "ui/screens/clean/TaskRow.h"
#include "ui/shell/ContentView.h"

#include <QAbstractButton>
#include <QAccessibleInterface>
#include <QApplication>
#include <QFocusFrame>
#include <QPointer>
#include <QTest>

#include <algorithm>

namespace {

// What the tree of one window tells, as a screen reader walks it from the window down.
struct Node {
    QAccessibleInterface* iface;
    QObject* object;
    QString name;
    QString description;
    QAccessible::Role role;
    QAccessible::State state;
};

void walk(QAccessibleInterface* iface, QList<Node>& nodes, int depth = 0)
{
    ASSERT_LT(depth, 64) << "the tree loops";
    nodes.append({iface, iface->object(), iface->text(QAccessible::Name), iface->text(QAccessible::Description),
                  iface->role(), iface->state()});
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        ASSERT_TRUE(child) << "child " << i << " of " << iface->text(QAccessible::Name).toStdString();
        EXPECT_EQ(child->parent(), iface)
            << child->text(QAccessible::Name).toStdString() << " does not name its parent";
        walk(child, nodes, depth + 1);
    }
}

QList<Node> treeOf(QWidget& window)
{
    QList<Node> nodes;
    walk(QAccessible::queryAccessibleInterface(&window), nodes);
    return nodes;
}

const Node* nodeOf(const QList<Node>& nodes, const QObject* object)
{
    const auto found
        = std::find_if(nodes.begin(), nodes.end(), [&](const Node& node) { return node.object == object; });
    return found == nodes.end() ? nullptr : &*found;
}

bool controlRole(QAccessible::Role role)
{
    return role == QAccessible::Button || role == QAccessible::CheckBox || role == QAccessible::ListItem
        || role == QAccessible::PageTab || role == QAccessible::PageTabList || role == QAccessible::Slider
        || role == QAccessible::StaticText;
}

// Rows scrolled out of sight are still read; only what is hidden is not.
bool shownWithin(const QWidget* widget, const QWidget& window)
{
    return widget->isVisible() && widget->window() == &window;
}

} // namespace

// Every screen after a scan: each visible control and each text is in the tree with a role and
// a non-empty name (the words of a text drawn on a row are the row's name or description), and
// each tickable row is a check box whose checked state follows a click and the space bar.
TEST_F(AccessibilityTest, EveryScreenNamesItsTextsAndControls)
{
    AppState state;
    onEveryScreenAfterScans(state, [&](ContentView& view, const std::string& screen) {
        const QList<Node> nodes = treeOf(view);

        for (const Node& node : nodes) {
            if (node.state.invisible || !controlRole(node.role))
                continue;
            EXPECT_FALSE(node.name.trimmed().isEmpty())
                << screen << ": a " << int(node.role) << " of class "
                << (node.object ? node.object->metaObject()->className() : "(part)") << " has no name";
        }

        for (QWidget* widget : view.findChildren<QWidget*>()) {
            if (!shownWithin(widget, view))
                continue;
            const QString words = ReaderProbe::wordsOf(widget);
            QWidget* owner = ReaderProbe::drawnOn(widget);
            if (!words.isEmpty()) {
                if (const Node* row = owner ? nodeOf(nodes, owner) : nullptr) {
                    EXPECT_TRUE(row->name == words || row->description.contains(words))
                        << screen << ": \"" << words.toStdString() << "\" is not told by the row it is drawn on";
                } else {
                    const Node* text = nodeOf(nodes, widget);
                    ASSERT_TRUE(text) << screen << ": \"" << words.toStdString() << "\" is not in the tree";
                    EXPECT_EQ(text->role, QAccessible::StaticText) << screen << ": " << words.toStdString();
                    EXPECT_EQ(text->name, words) << screen;
                }
            }
            if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled()) {
                const Node* control = nodeOf(nodes, widget);
                ASSERT_TRUE(control) << screen << ": a " << widget->metaObject()->className()
                                     << " the keyboard reaches is not in the tree";
                EXPECT_FALSE(control->name.isEmpty())
                    << screen << ": a " << widget->metaObject()->className() << " has no name";
            }
        }

        // The tick boxes: each row with one is a check box; its state follows the tick.
        QList<QPointer<QAbstractButton>> rows;
        for (const Node& node : nodes) {
            if (node.role == QAccessible::CheckBox && qobject_cast<QAbstractButton*>(node.object)
                && !node.state.invisible && !qobject_cast<QAbstractButton*>(node.object)->isCheckable())
                rows.append(static_cast<QAbstractButton*>(node.object));
        }
        int flipped = 0;
        for (const QPointer<QAbstractButton>& row : rows) {
            if (!row || !row->isVisible() || !row->isEnabled())
                continue;
            auto* box = row->findChild<CheckBox*>();
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(row);
            EXPECT_TRUE(iface->state().checkable) << screen << ": " << iface->text(QAccessible::Name).toStdString();
            const bool before = iface->state().checked;
            EXPECT_EQ(before, box->mark() != CheckMark::off) << screen;
            ScreenProbe::click(row);
            ScreenProbe::settle();
            if (!row)
                continue;
            const bool afterClick = QAccessible::queryAccessibleInterface(row)->state().checked;
            EXPECT_EQ(afterClick, box->mark() != CheckMark::off) << screen;
            if (afterClick == before)
                continue; // a row with nothing to tick, drawn faded
            row->setFocus(Qt::TabFocusReason);
            QTest::keyClick(row, Qt::Key_Space);
            ScreenProbe::settle();
            if (!row)
                continue;
            EXPECT_EQ(QAccessible::queryAccessibleInterface(row)->state().checked, before)
                << screen << ": space did not tick "
                << QAccessible::queryAccessibleInterface(row)->text(QAccessible::Name).toStdString();
            ++flipped;
        }
        if (!rows.isEmpty()) {
            EXPECT_GT(flipped, 0) << screen << ": no row could be ticked";
        }
    });
}

// What a reader passes over without a word when it enters it on the way to a control: plain
// containers. Anything else it names as it goes in ("layered pane", "list"), so it must have words.
bool passedOver(QAccessible::Role role)
{
    return role == QAccessible::Client || role == QAccessible::Grouping || role == QAccessible::Pane;
}

// On every screen after a scan, every object between the window and a control the keyboard reaches
// is either a plain container or named; and no control is named by its icon's name.
TEST_F(AccessibilityTest, NothingNamelessStandsOnTheWayToAControl)
{
    AppState state;
    onEveryScreenAfterScans(state, [&](ContentView& view, const std::string& screen) {
        for (QWidget* widget : view.findChildren<QWidget*>()) {
            if (!shownWithin(widget, view) || !widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus))
                continue;
            QAccessibleInterface* control = QAccessible::queryAccessibleInterface(widget);
            const QString name = control->text(QAccessible::Name);
            EXPECT_FALSE(Symbols::glyph(name).has_value())
                << screen << ": a control is named \"" << name.toStdString() << "\"";
            for (QAccessibleInterface* above = control->parent(); above && above->object() != &view;
                 above = above->parent()) {
                EXPECT_TRUE(passedOver(above->role()) || !above->text(QAccessible::Name).isEmpty())
                    << screen << ": a nameless " << int(above->role()) << " ("
                    << (above->object() ? above->object()->metaObject()->className() : "part") << ") stands before \""
                    << name.toStdString() << "\"";
            }
        }
    });
}

namespace {

// The events a screen reader would have been sent, as (kind, object).
QList<std::pair<QAccessible::Event, QObject*>>& sentEvents()
{
    static QList<std::pair<QAccessible::Event, QObject*>> events;
    return events;
}

void noteEvent(QAccessibleEvent* event)
{
    sentEvents().append({event->type(), event->object()});
}

qsizetype countOf(QAccessible::Event type, const QObject* object)
{
    return std::count_if(sentEvents().begin(), sentEvents().end(),
                         [&](const auto& sent) { return sent.first == type && sent.second == object; });
}

// Whether `a` comes before `b` when the screen is read: above it, or on the same line and left of it.
bool readsBefore(const QWidget* a, const QWidget* b)
{
    const QRect ra(a->mapToGlobal(QPoint()), a->size());
    const QRect rb(b->mapToGlobal(QPoint()), b->size());
    const bool sameLine = ra.top() < rb.bottom() && rb.top() < ra.bottom();
    return sameLine ? ra.left() < rb.left() : ra.top() < rb.top();
}

// Presses Tab from the first control until focus comes back to it; the controls in the order met.
QList<QWidget*> tabRound(QWidget& window)
{
    QList<QWidget*> met;
    QTest::keyClick(&window, Qt::Key_Tab);
    QWidget* first = QApplication::focusWidget();
    for (QWidget* at = first; at && !met.contains(at); at = QApplication::focusWidget()) {
        met.append(at);
        QTest::keyClick(at, Qt::Key_Tab);
    }
    return met;
}

QList<QWidget*> keyboardControls(QWidget& window)
{
    QList<QWidget*> controls;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus))
            controls.append(widget);
    }
    return controls;
}

QStringList namesOf(const QList<QWidget*>& widgets)
{
    QStringList names;
    for (QWidget* widget : widgets)
        names.append(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name));
    return names;
}

} // namespace

// The window's icon-only buttons are named with their tooltips' words.
TEST_F(AccessibilityTest, IconOnlyButtonsAreNamed)
{
    AppState state;
    ContentView view(state);
    view.resize(1180, 780);
    view.show();
    QStringList names;
    for (const Node& node : treeOf(view)) {
        if (node.role == QAccessible::Button || node.role == QAccessible::PageTab)
            names.append(node.name);
    }
    for (const char* name : {"Close", "Minimise", "Zoom", "Log", "Settings"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name << " in " << names.join(", ").toStdString();
}

// On the Clean screen Tab reaches every control once, in reading order, wearing the focus ring;
// Space on a focused row ticks it, the row says so once, and the arrows move between rows.
TEST_F(AccessibilityTest, TheKeyboardDrivesTheCleanScreen)
{
    AppState state;
    ContentView view(state);
    view.resize(1180, 780);
    view.show();
    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    scanAll(state);
    state.setTab(AppTab::clean);
    ScreenProbe::settle();

    QList<QWidget*> round = tabRound(view);
    QList<QWidget*> reading = keyboardControls(view);
    std::stable_sort(reading.begin(), reading.end(), readsBefore);
    // Tab goes round: the round is read from the window's first control.
    const qsizetype start = round.indexOf(reading.value(0));
    ASSERT_GE(start, 0);
    std::rotate(round.begin(), round.begin() + start, round.end());
    EXPECT_EQ(namesOf(round), namesOf(reading));
    EXPECT_EQ(round, reading);

    TaskRow* row = nullptr;
    for (TaskRow* candidate : view.findChildren<TaskRow*>()) {
        if (!row && state.size(candidate->task()) > 0)
            row = candidate;
    }
    ASSERT_TRUE(row);
    while (QApplication::focusWidget() && QApplication::focusWidget() != row
           && round.contains(QApplication::focusWidget()))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), row);
    const QList<QFocusFrame*> rings = view.findChildren<QFocusFrame*>();
    EXPECT_TRUE(std::any_of(rings.begin(), rings.end(),
                            [&](const QFocusFrame* ring) { return ring->isVisible() && ring->widget() == row; }));

    QAccessible::installUpdateHandler(noteEvent);
    sentEvents().clear();
    QTest::keyClick(row, Qt::Key_Space);
    EXPECT_TRUE(state.selected().contains(row->task().id));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(row)->state().checked);
    // Events reach a listener only where the platform can turn accessibility on.
    if (QAccessible::isActive()) {
        EXPECT_EQ(countOf(QAccessible::StateChanged, row), 1);
    }

    QTest::keyClick(row, Qt::Key_Down);
    auto* next = qobject_cast<TaskRow*>(QApplication::focusWidget());
    ASSERT_TRUE(next) << "the down arrow leaves the list";
    EXPECT_NE(next, row);
    QTest::keyClick(next, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), row);
}

// A confirmation is an alert dialog named by its title and described by its message; Tab goes
// round its two buttons from the focused cancel button, Escape cancels and Enter presses. It is
// open when the asking returns, and the answer comes once a key gives it.
TEST_F(AccessibilityTest, AConfirmationIsReadAndDrivenByTheKeyboard)
{
    ConfirmAlert::setAnswerForTesting(std::nullopt);
    QWidget parent;
    parent.show();
    const ConfirmAlert::Question question {QStringLiteral("Move 2 items to the Trash?"),
                                           QStringLiteral("You can put them back from the Trash."),
                                           QStringLiteral("Move to Trash")};
    QAccessible::installUpdateHandler(noteEvent);

    struct Seen {
        QString name, description;
        QAccessible::Role role = QAccessible::NoRole;
        QStringList round;
        qsizetype alerts = 0;
        bool answeredBeforeKey = true;
        std::optional<bool> answer;
    } seen;
    auto look = [&](Qt::Key finalKey, int tabsBeforeKey) {
        seen = {};
        sentEvents().clear();
        ScreenProbe::AlertAnswer answer(ConfirmAlert::ask(&parent, question));
        seen.answeredBeforeKey = answer.value.has_value();
        QWidget* alert = QApplication::activeModalWidget();
        ASSERT_TRUE(alert);
        QApplication::setActiveWindow(alert);
        if (!QTest::qWaitForWindowActive(alert) || !QApplication::focusWidget()) {
            ADD_FAILURE() << "the alert did not take the focus";
            alert->close();
            return;
        }
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(alert);
        seen.name = iface->text(QAccessible::Name);
        seen.description = iface->text(QAccessible::Description);
        seen.role = iface->role();
        seen.alerts = countOf(QAccessible::Alert, alert);
        QWidget* first = QApplication::focusWidget();
        for (QWidget* at = first; at && !seen.round.contains(namesOf({at}).front()); at = QApplication::focusWidget()) {
            seen.round.append(namesOf({at}).front());
            QTest::keyClick(at, Qt::Key_Tab);
        }
        for (int i = 0; i < tabsBeforeKey; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), finalKey);
        EXPECT_TRUE(runEventsUntil([&] { return answer.value.has_value(); }));
        seen.answer = answer.value;
    };

    look(Qt::Key_Escape, 0);
    EXPECT_FALSE(seen.answeredBeforeKey);
    EXPECT_EQ(seen.answer, false);
    EXPECT_EQ(seen.name, question.title);
    EXPECT_EQ(seen.description, question.message);
    EXPECT_TRUE(seen.role == QAccessible::Dialog || seen.role == QAccessible::AlertMessage);
    EXPECT_EQ(seen.round, (QStringList {"Cancel", "Move to Trash"}));
    if (QAccessible::isActive()) {
        EXPECT_EQ(seen.alerts, 1);
    }

    look(Qt::Key_Return, 1);
    EXPECT_FALSE(seen.answeredBeforeKey);
    EXPECT_EQ(seen.answer, true);
    look(Qt::Key_Return, 0);
    EXPECT_FALSE(seen.answeredBeforeKey);
    EXPECT_EQ(seen.answer, false);
}
