#pragma once

#include "engine/disk/DiskIndex.h"
#include "platform/gui/Reveal.h"
#include "support/FakeHome.h"
#include "ui/components/AlertWindow.h"
#include "ui/components/ConfirmAlert.h"
#include "ui/components/ElidedText.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"
#include "ui/components/kit/Transition.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

// Reads what a screen shows and works its controls, for the screens' widget tests.
namespace ScreenProbe {

// The texts of the one-line and wrapped texts on screen, in creation order.
inline QStringList shownTexts(const QWidget& root)
{
    QStringList texts;
    for (const KitText* text : root.findChildren<KitText*>()) {
        if (text->isVisible())
            texts.append(text->text());
    }
    for (const ElidedText* text : root.findChildren<ElidedText*>()) {
        if (text->isVisible())
            texts.append(text->text());
    }
    return texts;
}

inline bool shows(const QWidget& root, const QString& text)
{
    return shownTexts(root).contains(text);
}

// The visible button with this title, or none.
inline KitButton* button(const QWidget& root, const QString& title)
{
    for (KitButton* candidate : root.findChildren<KitButton*>()) {
        if (candidate->text() == title && candidate->isVisible())
            return candidate;
    }
    return nullptr;
}

// Deletes the widgets left for deletion later, then handles the events waiting.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

inline void click(QWidget* widget)
{
    ASSERT_TRUE(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Presses a control as an assistive tool does, through its accessibility action; true when the
// control offered the action.
inline bool pressAccessibly(QWidget* widget, const QString& action = QAccessibleActionInterface::pressAction())
{
    QAccessibleInterface* control = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    QAccessibleActionInterface* actions = control ? control->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(action))
        return false;
    actions->doAction(action);
    return true;
}

// The alerts open over `root` or anything inside it.
inline QList<AlertWindow*> openAlerts(const QWidget& root)
{
    QList<AlertWindow*> open;
    for (AlertWindow* alert : root.findChildren<AlertWindow*>()) {
        if (alert->isVisible())
            open.append(alert);
    }
    return open;
}

// The answer an alert's task ends with, kept once given: `ConfirmAlert::ask` returns while its
// alert is still open. Nothing is kept once this is gone.
class AlertAnswer : public QObject {
public:
    explicit AlertAnswer(QCoro::Task<bool> asking)
    {
        QCoro::connect(std::move(asking), this, [this](bool answer) { value = answer; });
    }

    std::optional<bool> value;
};

inline void hover(QWidget* widget)
{
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(widget, &enter);
}

// Writes `index` where the disk store reads its cache, so a store made next starts with it.
inline void writeDiskCache(const QString& path, const DiskIndex& index)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(index.toJson()).toJson());
}

} // namespace ScreenProbe

// The fixture of every widget test: a fresh fake home where only fake tools exist, the kit's
// animations off so every change shows its final look at once, and the alert answered by the
// test (`answer`), which notes each question it was asked (`asked`). Every seam a widget test
// may set is put back afterwards.
class WidgetTest : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        onlyFakeToolsAreInstalled();
        Kit::setAnimationsEnabled(false);
        ConfirmAlert::setAnswerForTesting([this](const ConfirmAlert::Question& question) {
            asked.append(question);
            return answer;
        });
    }

    void TearDown() override
    {
        ConfirmAlert::setAnswerForTesting(std::nullopt);
        Platform::setRevealForTesting(std::nullopt);
        Kit::setAnimationsEnabled(true);
        FakeHome::TearDown();
    }

    QList<ConfirmAlert::Question> asked;
    bool answer = false;
};
