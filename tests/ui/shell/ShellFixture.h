#pragma once

#include "support/FakeHome.h"
#include "ui/components/Transition.h"

#include <QApplication>
#include <QEnterEvent>
#include <QWidget>

// A fresh fake home in which the central state can be built (only fake tools are found), with
// the kit's animations off so every change shows its final look at once.
class ShellTest : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        onlyFakeToolsAreInstalled();
        Kit::setAnimationsEnabled(false);
    }
    void TearDown() override
    {
        Kit::setAnimationsEnabled(true);
        FakeHome::TearDown();
    }

    static void hover(QWidget* widget)
    {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(widget, &enter);
    }
};
