#include "ui/components/kit/Announcer.h"

#include "support/EventLoop.h"
#include "ui/components/kit/ChangeNotices.h"

#include "ui/shell/AccessibilityTest.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct Heard {
    QAccessible::Role role;
    QString name;
};

QList<Heard>& heard()
{
    static QList<Heard> events;
    return events;
}

void listen(QAccessibleEvent* event)
{
    if (event->type() != QAccessible::ObjectShow)
        return;
    QAccessibleInterface* iface = event->accessibleInterface();
    heard().append({iface->role(), iface->text(QAccessible::Name)});
}

} // namespace

// Each announcement is one notification shown, named with its words; a reader that met an earlier
// one hears the new words, since each is a new object, and only the newest stays in the window.
TEST(Announcer, EachAnnouncementIsOneNotificationShown)
{
    if (!ReaderProbe::readerCanListen())
        GTEST_SKIP() << "accessibility cannot be turned on here";
    QWidget window;
    auto* inner = new QWidget(&window);
    window.show();
    heard().clear();
    QAccessible::installUpdateHandler(listen);

    Kit::announce(inner, QStringLiteral("Scan finished: 100.7 MB could be cleared"));
    Kit::announce(inner, QStringLiteral("Freed 8 MB"));
    Kit::announce(inner, QString());
    ASSERT_TRUE(runEventsUntil([] { return !Kit::changesPending(); }));

    QAccessible::installUpdateHandler(nullptr);
    QAccessible::setActive(false);
    ASSERT_EQ(heard().size(), 2);
    EXPECT_EQ(heard()[0].role, QAccessible::Notification);
    EXPECT_EQ(heard()[0].name, QStringLiteral("Scan finished: 100.7 MB could be cleared"));
    EXPECT_EQ(heard()[1].role, QAccessible::Notification);
    EXPECT_EQ(heard()[1].name, QStringLiteral("Freed 8 MB"));
    EXPECT_EQ(window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
}

// What follows a work waits while another window of the program (an alert) is the active one: a
// reader hearing the window come back afterwards may drop it. It runs once the window is back.
TEST(WhenActive, WhatFollowsAnAlertWaitsForTheWindowToComeBack)
{
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    bool ran = false;
    Kit::whenActive(&window, [&] { ran = true; });
    EXPECT_TRUE(ran) << "the window is active: at once";

    QWidget alert;
    alert.show();
    QApplication::setActiveWindow(&alert);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&alert));
    ran = false;
    Kit::whenActive(&window, [&] { ran = true; });
    QApplication::processEvents();
    EXPECT_FALSE(ran) << "the alert is active";

    alert.hide();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(ran) << "the window is back";
}
