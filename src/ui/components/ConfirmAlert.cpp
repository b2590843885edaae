/*
 * Builds an alert, opens it through DialogAnswer and turns its result code into what the waiting
 * flow gets. A test answer, when set, is used first and no window is made. Otherwise asking and
 * telling share one helper, which waits for the alert and then schedules its deletion.
 */
#include "ui/components/ConfirmAlert.h"

#include "ui/components/AlertWindow.h"
#include "ui/components/DialogAnswer.h"

#include <QPointer>

namespace ConfirmAlert {

namespace {

std::optional<std::function<bool(const Question&)>>& testAnswer()
{
    static std::optional<std::function<bool(const Question&)>> answer;
    return answer;
}

// Shows the alert and ends with its result code; the alert goes once it is answered.
QCoro::Task<int> answerOf(AlertWindow* alert)
{
    // The alert may be destroyed while this waits, which also ends the wait; the guarded pointer
    // is then null and is not touched.
    const QPointer<AlertWindow> shown(alert);
    QCoro::Task<int> answering = DialogAnswer::open(alert);
    const int result = co_await answering;
    if (shown)
        shown->deleteLater();
    co_return result;
}

} // namespace

void setAnswerForTesting(std::optional<std::function<bool(const Question&)>> answer)
{
    testAnswer() = std::move(answer);
}

QCoro::Task<bool> ask(QWidget* parent, Question question)
{
    if (testAnswer())
        co_return (*testAnswer())(question);
    // Without a parent there is nowhere to look for an open alert, so a new one is made.
    if (AlertWindow* open = parent ? DialogAnswer::openOver<AlertWindow>(*parent) : nullptr) {
        DialogAnswer::bringForward(*open);
        co_return false;
    }
    auto* alert = new AlertWindow(parent, question.title, question.message, question.cancelTitle, question.confirmTitle,
                                  question.destructive);
    QCoro::Task<int> answering = answerOf(alert);
    const int result = co_await answering;
    // Any result code other than Accepted counts as a refusal.
    co_return result == QDialog::Accepted;
}

QCoro::Task<> tell(QWidget* parent, QString title, QString message)
{
    if (testAnswer()) {
        (*testAnswer())({title, message, QStringLiteral("OK")});
        co_return;
    }
    auto* alert = new AlertWindow(parent, title, message, QStringLiteral("OK"), std::nullopt, false);
    QCoro::Task<int> answering = answerOf(alert);
    co_await answering;
}

} // namespace ConfirmAlert
