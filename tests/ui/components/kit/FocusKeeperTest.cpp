#include "ui/components/kit/FocusKeeper.h"
#include "support/EventLoop.h"
#include "ui/components/KitText.h"
#include "ui/components/ListRow.h"
#include "ui/components/kit/KitRows.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A window as the program has one: its own buttons first in the focus chain (as the window's
// Close button is), then two screens of which one is shown. The first screen holds a title, a
// status line shown while its work runs, a button that starts the work, a list of rows named by
// their keys (each row holds an action button of its own) and a button read after the list.
class Window : public QWidget {
public:
    Window()
    {
        auto* column = new QVBoxLayout(this);
        column->addWidget(chrome);
        first->setObjectName(QStringLiteral("first screen"));
        second->setObjectName(QStringLiteral("second screen"));
        Kit::markScreen(first);
        Kit::markScreen(second);
        title->setObjectName(QStringLiteral("Title"));
        status->setObjectName(QStringLiteral("Working"));
        Kit::markRestingPlace(title, Kit::RestingPlace::title);
        Kit::markRestingPlace(status, Kit::RestingPlace::status);
        status->hide();
        result->setObjectName(QStringLiteral("Freed"));
        Kit::markRestingPlace(result, Kit::RestingPlace::result);
        result->hide();
        auto* firstColumn = new QVBoxLayout(first);
        firstColumn->addWidget(title);
        firstColumn->addWidget(status);
        firstColumn->addWidget(result);
        firstColumn->addWidget(start);
        firstColumn->addWidget(list);
        firstColumn->addWidget(after);
        new QVBoxLayout(list);
        auto* secondColumn = new QVBoxLayout(second);
        secondColumn->addWidget(secondStart);
        column->addWidget(first);
        column->addWidget(second);
        second->hide();
        resize(300, 600);
    }

    // Makes the list anew with rows under these keys, the old rows going as a screen's list
    // rebuilds: hidden, then deleted later.
    void setRows(const QStringList& keys)
    {
        for (QWidget* row : rows()) {
            row->hide();
            row->deleteLater();
        }
        for (const QString& key : keys) {
            auto* row = new ListRow(40);
            row->setText(key);
            Kit::markRow(row, key);
            auto* action = new QPushButton(QStringLiteral("Act"), row);
            action->setObjectName(key + QStringLiteral(" act"));
            row->row()->addWidget(action);
            list->layout()->addWidget(row);
        }
    }

    QList<QWidget*> rows() const
    {
        QList<QWidget*> shown;
        for (QWidget* row : list->findChildren<ListRow*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!row->isHidden())
                shown.append(row);
        }
        return shown;
    }

    QWidget* row(const QString& key) const
    {
        for (QWidget* row : rows()) {
            if (Kit::rowKey(row) == key)
                return row;
        }
        return nullptr;
    }

    // The work starts: the button that started it is switched off and the status line shows.
    void startWork(bool withStatus)
    {
        status->setVisible(withStatus);
        start->setEnabled(false);
    }

    void endWork()
    {
        status->hide();
        start->setEnabled(true);
    }

    QPushButton* chrome = new QPushButton(QStringLiteral("Close"));
    QWidget* first = new QWidget;
    KitText* title = new KitText(QStringLiteral("Title"), QFont(), Qt::white);
    KitText* status = new KitText(QStringLiteral("Working"), QFont(), Qt::white);
    KitText* result = new KitText(QStringLiteral("Freed"), QFont(), Qt::white);
    QPushButton* after = new QPushButton(QStringLiteral("After"));
    QWidget* second = new QWidget;
    QPushButton* start = new QPushButton(QStringLiteral("Scan"));
    QPushButton* secondStart = new QPushButton(QStringLiteral("Find"));
    QWidget* list = new QWidget;

protected:
    // As the main window does: a control switched off with the focus does not pass it on to the
    // window's buttons.
    bool focusNextPrevChild(bool next) override
    {
        return Kit::keepFocusOfSwitchedOff(this) || QWidget::focusNextPrevChild(next);
    }
};

QString focusName()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("(none)");
    if (auto* button = qobject_cast<QAbstractButton*>(focus))
        return button->objectName().isEmpty() ? button->text() : button->objectName();
    return focus->objectName();
}

struct Loss {
    const char* what;
    // Where the focus is first put: a control's name, a row's key, or a row's key and " act".
    QString focused;
    std::function<void(Window&)> change;
    // Where the focus must be once the event loop has turned.
    QString expected;
    // Then, where it goes once this has happened too (a screen's work ending).
    std::function<void(Window&)> then = {};
    QString thenExpected = {};
};

bool settlesOn(const QString& expected)
{
    const bool reached = runEventsUntil([&] { return focusName() == expected; }, 2000);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    return reached && focusName() == expected;
}

// Shows `window` with the one row "a" as the active window; whether it became active.
bool showWithOneRow(Window& window)
{
    window.setRows({QStringLiteral("a")});
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

// Whatever takes the focused control away, the focus comes back to the same row made again, else
// the row now at its place, else (the list emptied) the control read after the list, else the
// screen's first control; while the screen's work leaves it none, to its status line or its title,
// and from there to its first control when the work ends. Never to the window's buttons.
TEST(FocusKeeper, TheFocusStaysInPlaceWhenWhatHeldItGoes)
{
    const QStringList abc {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    const QList<Loss> losses {
        {"the row made again", "b", [&](Window& w) { w.setRows(abc); }, "b"},
        {"the row's button made again", "b act", [&](Window& w) { w.setRows(abc); }, "b act"},
        {"the row gone", "b",
         [](Window& w) {
             w.setRows({"a", "c"});
         },
         "c"},
        {"the last row gone", "c",
         [](Window& w) {
             w.setRows({"a", "b"});
         },
         "b"},
        {"every row gone", "b", [](Window& w) { w.setRows({}); }, "After"},
        {"the row deleted at once", "b", [](Window& w) { delete w.row("b"); }, "c"},
        {"the row switched off", "b", [](Window& w) { w.row("b")->setEnabled(false); }, "c"},
        {"the screen left for another", "b",
         [](Window& w) {
             w.first->hide();
             w.second->show();
         },
         "Find"},
        {"every row gone, nothing to reach after them", "b act",
         [](Window& w) {
             w.after->setEnabled(false);
             w.setRows({});
         },
         "Scan"},
        {"the only control switched off as the work starts", "Scan",
         [](Window& w) {
             w.after->hide();
             w.setRows({});
             w.startWork(true);
         },
         "Working", [](Window& w) { w.endWork(); }, "Scan"},
        {"the only control switched off, no status shown", "Scan",
         [](Window& w) {
             w.after->hide();
             w.setRows({});
             w.startWork(false);
         },
         "Title", [](Window& w) { w.endWork(); }, "Scan"},
    };
    for (const Loss& loss : losses) {
        SCOPED_TRACE(loss.what);
        Window window;
        window.setRows(abc);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QWidget* focused = window.findChild<QWidget*>(loss.focused);
        for (QPushButton* button : window.findChildren<QPushButton*>()) {
            if (!focused && button->text() == loss.focused)
                focused = button;
        }
        if (!focused)
            focused = window.row(loss.focused);
        ASSERT_TRUE(focused);
        focused->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(focusName(), loss.focused);

        loss.change(window);
        EXPECT_TRUE(settlesOn(loss.expected)) << "the focus is on " << focusName().toStdString();
        if (loss.then) {
            loss.then(window);
            EXPECT_TRUE(settlesOn(loss.thenExpected)) << "then the focus is on " << focusName().toStdString();
        }
    }
}

// A control the user moves the focus to is left alone: Tab to the window's buttons stays there.
TEST(FocusKeeper, FocusMovedOnPurposeStays)
{
    Window window;
    ASSERT_TRUE(showWithOneRow(window));
    window.row(QStringLiteral("a"))->setFocus(Qt::TabFocusReason);
    window.chrome->setFocus(Qt::BacktabFocusReason);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(focusName(), QStringLiteral("Close"));
}

// A result the screen shows takes the focus the work's control gave up, wherever the keeper put it
// meanwhile; the focus the user moved since, or a result not shown, is left alone.
TEST(FocusKeeper, TheFocusRestsOnAResultOnlyWhereTheWorkLeftIt)
{
    struct Case {
        const char* what;
        std::function<void(Window&)> meanwhile;
        bool shown;
        QString expected;
    };
    const QList<Case> cases {
        {"left where the keeper put it", [](Window&) {}, true, "Freed"},
        {"moved by the user since", [](Window& w) { w.after->setFocus(Qt::TabFocusReason); }, true, "After"},
        {"no result shown", [](Window&) {}, false, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window window;
        ASSERT_TRUE(showWithOneRow(window));
        window.start->setFocus(Qt::TabFocusReason);
        window.startWork(true);
        // The keeper gives it to the screen's first control left.
        ASSERT_TRUE(settlesOn(QStringLiteral("a")));
        c.meanwhile(window);
        window.result->setVisible(c.shown);

        QWidget* rested = Kit::restFocusOnResult(window.first);
        EXPECT_EQ(rested != nullptr, c.expected == QStringLiteral("Freed"));
        EXPECT_TRUE(settlesOn(c.expected)) << "the focus is on " << focusName().toStdString();
    }
}

// A window given back by an alert after the control that opened it went meanwhile (a move that
// switched it off) has the focus put in place, not left where Qt hands it: the window's buttons.
TEST(FocusKeeper, AWindowBackFromAnAlertPutsTheFocusInPlace)
{
    Window window;
    ASSERT_TRUE(showWithOneRow(window));
    window.start->setFocus(Qt::TabFocusReason);

    QWidget alert;
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &alert);
    alert.show();
    QApplication::setActiveWindow(&alert);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&alert));
    cancel->setFocus(Qt::TabFocusReason);
    window.start->setEnabled(false);
    alert.hide();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    EXPECT_TRUE(settlesOn(QStringLiteral("a"))) << "the focus is on " << focusName().toStdString();
}
