#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The one alert every screen asks before it removes files.
namespace ConfirmAlert {

struct Question {
    QString title;
    QString message;
    // The destructive button's title.
    QString confirmTitle;
};

// Asks in a modal alert over `parent`: the title over the message, a Cancel button (focused)
// and the destructive button. True means go ahead; Escape and closing the window cancel.
bool ask(QWidget* parent, const Question& question);

// Tells in a modal alert over `parent`: the title over the message and an OK button. The test
// answer below sees it as a question whose button is "OK"; its answer is not used.
void tell(QWidget* parent, const QString& title, const QString& message);

// Tests answer in place of the person, seeing each question; nothing brings the alert back.
void setAnswerForTesting(std::optional<std::function<bool(const Question&)>> answer);

} // namespace ConfirmAlert
