#include "ui/components/kit/ChangeNotices.h"

#include "support/EventLoop.h"
#include "ui/components/CheckBox.h"
#include "ui/components/KitText.h"
#include "ui/components/ListRow.h"
#include "ui/components/kit/Announcer.h"
#include "ui/components/kit/KitRows.h"
#include "ui/shell/AccessibilityTest.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What the reader is sent, once the changes are gathered: the kind of event and the name of its
// object ("row", "button", or the words of a notification).
using Heard = std::pair<QAccessible::Event, QString>;

QList<Heard>& heard()
{
    static QList<Heard> events;
    return events;
}

void hear(QAccessibleEvent* event)
{
    const QAccessible::Event type = event->type();
    if (type != QAccessible::NameChanged && type != QAccessible::DescriptionChanged && type != QAccessible::StateChanged
        && type != QAccessible::ObjectShow)
        return;
    QAccessibleInterface* iface = event->accessibleInterface();
    const bool note = iface && iface->role() == QAccessible::Notification;
    const QString name = note ? iface->text(QAccessible::Name) : event->object()->objectName();
    // The window coming forward and the like are no changes of this window's parts.
    if ((type == QAccessible::ObjectShow && !note) || name.isEmpty())
        return;
    heard().append({type, name});
}

// A window with a row that draws a title and a detail (its name and its description), a tick
// box on that row, and a plain Qt button.
class Window : public QWidget {
public:
    Window()
    {
        auto* column = new QVBoxLayout(this);
        row->setObjectName(QStringLiteral("row"));
        Kit::markRow(row, QStringLiteral("row"));
        row->row()->addWidget(box);
        auto* texts = new QVBoxLayout;
        texts->addWidget(title);
        texts->addWidget(detail);
        row->row()->addLayout(texts);
        button->setObjectName(QStringLiteral("button"));
        column->addWidget(row);
        column->addWidget(button);
        resize(300, 200);
    }

    ListRow* row = new ListRow(50);
    CheckBox* box = new CheckBox;
    KitText* title = new KitText(QStringLiteral("Gradle caches"), QFont(), Qt::white);
    KitText* detail = new KitText(QStringLiteral("8 MB"), QFont(), Qt::white);
    QPushButton* button = new QPushButton(QStringLiteral("Scan again"));
};

class ChangeNoticesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ReaderProbe::readerCanListen())
            GTEST_SKIP() << "accessibility cannot be turned on here";
        // The gathering stands in for the reader as the program has it, whatever a test before
        // left in its place.
        previous_ = QAccessible::installUpdateHandler(nullptr);
        Kit::gatherWidgetChanges();
        heard().clear();
        Kit::setReaderForTesting(hear);
    }

    void TearDown() override
    {
        Kit::setReaderForTesting(nullptr);
        QAccessible::installUpdateHandler(previous_);
        QAccessible::setActive(false);
    }

    static void showAndSettle(QWidget& window)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        waitUntilTold();
        heard().clear();
    }

    static void waitUntilTold()
    {
        ASSERT_TRUE(runEventsUntil([] { return !Kit::changesPending(); }));
    }

    QAccessible::UpdateHandler previous_ = nullptr;
};

struct Burst {
    const char* what;
    std::function<void(Window&)> changes;
    QList<Heard> told;
};

} // namespace

// Changes made together are told once each, as they stand when they settle, and only where they
// differ from what the reader was last told.
TEST_F(ChangeNoticesTest, ABurstOfChangesIsToldOnceAsItSettles)
{
    const QList<Burst> bursts {
        {"a row's words changed several times",
         [](Window& w) {
             w.detail->setText(QStringLiteral("9 MB"));
             w.title->setText(QStringLiteral("Gradle"));
             w.detail->setText(QStringLiteral("10 MB"));
         },
         {{QAccessible::NameChanged, "row"}, {QAccessible::DescriptionChanged, "row"}}},
        {"a change undone before it was told",
         [](Window& w) {
             w.detail->setText(QStringLiteral("Measuring"));
             w.box->setTickable(false);
             w.detail->setText(QStringLiteral("8 MB"));
             w.box->setTickable(true);
         },
         {}},
        {"a Qt button's title changed several times",
         [](Window& w) {
             for (int percent = 10; percent <= 50; percent += 10)
                 w.button->setText(QStringLiteral("Scanning %1%").arg(percent));
         },
         {{QAccessible::NameChanged, "button"}}},
        {"a Qt button switched off and on again",
         [](Window& w) {
             w.button->setEnabled(false);
             w.button->setEnabled(true);
         },
         {}},
    };
    for (const Burst& burst : bursts) {
        SCOPED_TRACE(burst.what);
        Window window;
        window.box->setTickable(true);
        showAndSettle(window);
        burst.changes(window);
        waitUntilTold();
        EXPECT_EQ(heard(), burst.told);
    }
}

// A window being built tells nothing of the words it is given before it is first shown.
TEST_F(ChangeNoticesTest, NothingIsToldOfWhatWasNeverShown)
{
    Window window;
    window.detail->setText(QStringLiteral("9 MB"));
    window.button->setText(QStringLiteral("Scan projects"));
    window.box->setTickable(true);
    waitUntilTold();
    EXPECT_TRUE(heard().isEmpty());
}

// The result of a run is told after the changes it reports, and a tick of the focused row at once,
// ahead of the gathered changes.
TEST_F(ChangeNoticesTest, TheResultFollowsItsChangesAndATickGoesFirst)
{
    Window window;
    window.box->setTickable(true);
    showAndSettle(window);
    QApplication::setActiveWindow(&window);
    window.row->setFocus(Qt::TabFocusReason);

    window.detail->setText(QStringLiteral("0 KB"));
    window.box->setMark(CheckMark::on);
    QApplication::processEvents();
    EXPECT_EQ(heard(), (QList<Heard> {{QAccessible::StateChanged, "row"}}));

    Kit::announce(&window, QStringLiteral("Freed 8 MB"));
    waitUntilTold();
    EXPECT_EQ(heard(),
              (QList<Heard> {{QAccessible::StateChanged, "row"},
                             {QAccessible::DescriptionChanged, "row"},
                             {QAccessible::ObjectShow, "Freed 8 MB"}}));
}
