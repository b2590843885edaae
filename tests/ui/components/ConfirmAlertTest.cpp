#include "ui/components/ConfirmAlert.h"
#include "support/EventLoop.h"
#include "ui/WidgetTest.h"
#include "ui/components/AlertWindow.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

using namespace ScreenProbe;

namespace {

const ConfirmAlert::Question kQuestion {QStringLiteral("Move 2 items to the Trash?"),
                                        QStringLiteral("You can put them back from the Trash."),
                                        QStringLiteral("Move to Trash")};

// Real alerts: the testing answer is off.
class ConfirmAlertTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        ConfirmAlert::setAnswerForTesting(std::nullopt);
    }

    static std::unique_ptr<QWidget> shownParent()
    {
        auto parent = std::make_unique<QWidget>();
        parent->resize(600, 400);
        parent->show();
        return parent;
    }
};

} // namespace

// The asking returns with the alert open and no answer; each way of answering ends the task with
// its answer from the event loop, and the alert goes. An alert that goes with its parent answers
// Cancel once the parent is wholly gone, so a flow that checks for its owner finds it gone.
TEST_F(ConfirmAlertTest, AskReturnsWithTheAlertOpenAndEndsWithTheAnswer)
{
    struct Case {
        const char* name;
        std::function<void(AlertWindow&, std::unique_ptr<QWidget>&)> answer;
        bool expected;
    };
    const Case cases[] = {
        {"the going-ahead button", [](AlertWindow& alert, auto&) { click(button(alert, kQuestion.confirmTitle)); },
         true},
        {"the cancel button", [](AlertWindow& alert, auto&) { click(button(alert, kQuestion.cancelTitle)); }, false},
        {"Escape", [](AlertWindow& alert, auto&) { QTest::keyClick(&alert, Qt::Key_Escape); }, false},
        {"the window closed", [](AlertWindow& alert, auto&) { alert.close(); }, false},
        {"the parent gone", [](AlertWindow&, std::unique_ptr<QWidget>& parent) { parent.reset(); }, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QWidget> parent = shownParent();
        const QPointer<QWidget> watched(parent.get());
        QObject follower;
        std::optional<bool> answer;
        bool parentThereAtAnswer = false;
        QCoro::connect(ConfirmAlert::ask(parent.get(), kQuestion), &follower, [&](bool given) {
            answer = given;
            parentThereAtAnswer = !watched.isNull();
        });
        EXPECT_FALSE(answer) << c.name;
        const QList<AlertWindow*> open = openAlerts(*parent);
        ASSERT_EQ(open.size(), 1) << c.name;
        const QPointer<AlertWindow> alert = open.front();
        EXPECT_EQ(alert->windowTitle(), kQuestion.title) << c.name;
        EXPECT_TRUE(shows(*alert, kQuestion.message)) << c.name;
        EXPECT_EQ(alert->focusWidget(), button(*alert, kQuestion.cancelTitle)) << c.name;
        EXPECT_EQ(alert->windowModality(), Qt::WindowModal) << c.name;

        c.answer(*alert, parent);
        EXPECT_FALSE(answer) << c.name << ": answered inside the closing";
        ASSERT_TRUE(runEventsUntil([&] { return answer.has_value(); })) << c.name;
        EXPECT_EQ(answer, c.expected) << c.name;
        EXPECT_EQ(parentThereAtAnswer, bool(parent)) << c.name;
        ASSERT_TRUE(runEventsUntil([&] { return alert.isNull(); })) << c.name << ": the answered alert stays";
    }
}

// An assistive tool can press under the modal alert: a second question over the same widget opens
// nothing and is answered Cancel at once, and the first question's answer is the one that counts.
// Another widget asks its own question.
TEST_F(ConfirmAlertTest, ASecondQuestionOverAnOpenAlertOpensNothing)
{
    std::unique_ptr<QWidget> parent = shownParent();
    AlertAnswer first(ConfirmAlert::ask(parent.get(), kQuestion));
    AlertAnswer second(
        ConfirmAlert::ask(parent.get(), {QStringLiteral("Clean 2 items?"), {}, QStringLiteral("Clean")}));
    EXPECT_EQ(second.value, false);
    ASSERT_EQ(openAlerts(*parent).size(), 1);
    AlertWindow* open = openAlerts(*parent).front();
    EXPECT_EQ(open->windowTitle(), kQuestion.title);

    auto* inside = new QWidget(parent.get());
    AlertAnswer other(ConfirmAlert::ask(inside, kQuestion));
    EXPECT_FALSE(other.value);
    EXPECT_EQ(openAlerts(*inside).size(), 1);

    click(button(*open, kQuestion.confirmTitle));
    ASSERT_TRUE(runEventsUntil([&] { return first.value.has_value(); }));
    EXPECT_EQ(first.value, true);
    EXPECT_FALSE(other.value);
    QTest::keyClick(openAlerts(*inside).front(), Qt::Key_Escape);
    ASSERT_TRUE(runEventsUntil([&] { return other.value.has_value(); }));
    EXPECT_EQ(other.value, false);
}

// A notice has only its OK button, and its task ends once it is dismissed.
TEST_F(ConfirmAlertTest, TellWaitsForOk)
{
    std::unique_ptr<QWidget> parent = shownParent();
    QObject follower;
    bool dismissed = false;
    QCoro::connect(ConfirmAlert::tell(parent.get(), QStringLiteral("Not everything was moved"),
                                      QStringLiteral("1 of 2 could not be moved to the Trash.")),
                   &follower, [&] { dismissed = true; });
    ASSERT_EQ(openAlerts(*parent).size(), 1);
    AlertWindow* alert = openAlerts(*parent).front();
    const QList<KitButton*> buttons = alert->findChildren<KitButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.front()->text(), "OK");
    EXPECT_FALSE(dismissed);

    click(buttons.front());
    EXPECT_TRUE(runEventsUntil([&] { return dismissed; }));
}

// The testing answer sees each question, shows nothing, and has answered when the asking returns.
TEST_F(ConfirmAlertTest, TheTestingAnswerAnswersAtOnceAndShowsNothing)
{
    QList<ConfirmAlert::Question> seen;
    ConfirmAlert::setAnswerForTesting([&](const ConfirmAlert::Question& question) {
        seen.append(question);
        return true;
    });
    std::unique_ptr<QWidget> parent = shownParent();
    AlertAnswer answer(ConfirmAlert::ask(parent.get(), kQuestion));
    EXPECT_EQ(answer.value, true);
    bool told = false;
    QObject follower;
    QCoro::connect(ConfirmAlert::tell(parent.get(), QStringLiteral("Done"), QStringLiteral("All moved.")), &follower,
                   [&] { told = true; });
    EXPECT_TRUE(told);
    EXPECT_TRUE(openAlerts(*parent).isEmpty());
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].title, kQuestion.title);
    EXPECT_EQ(seen[1].title, "Done");
    EXPECT_EQ(seen[1].confirmTitle, "OK");
}
