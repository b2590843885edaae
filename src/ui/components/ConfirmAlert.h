#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The one alert every screen asks its questions with: before it removes files, and after an
// action, what to do next. A flow awaits the answer; the press that asked has returned by then.
namespace ConfirmAlert {

struct Question {
    QString title;
    QString message;
    // The button that goes ahead.
    QString confirmTitle;
    QString cancelTitle = QStringLiteral("Cancel");
    // The going-ahead button is drawn as destructive; otherwise as the plain choice it is.
    bool destructive = true;
};

// Asks in an alert modal to the window of `parent`: the title over the message, the cancel
// button (focused) and the going-ahead button. Returns at once; the task ends with true to go
// ahead. Escape, closing the window and the alert going with `parent` cancel. While a question
// is open over `parent`, asking another brings that one forward and ends at once with false: an
// assistive tool can still press the button under the modal alert.
QCoro::Task<bool> ask(QWidget* parent, Question question);

// Tells in an alert modal to the window of `parent`: the title over the message and an OK
// button. Returns at once; the task ends when the alert is dismissed. The test answer below sees
// it as a question whose button is "OK"; its answer is not used.
QCoro::Task<> tell(QWidget* parent, QString title, QString message);

// Tests answer in place of the person, seeing each question; nothing is shown and the task has
// ended when `ask` or `tell` returns.
void setAnswerForTesting(std::optional<std::function<bool(const Question&)>> answer);

} // namespace ConfirmAlert
