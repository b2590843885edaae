#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The one alert every screen asks its questions with: before it removes files, and after an
// action, what to do next.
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

// Asks in a modal alert over `parent`: the title over the message, the cancel button (focused)
// and the going-ahead button. True means go ahead; Escape and closing the window cancel.
bool ask(QWidget* parent, const Question& question);

// Tells in a modal alert over `parent`: the title over the message and an OK button. The test
// answer below sees it as a question whose button is "OK"; its answer is not used.
void tell(QWidget* parent, const QString& title, const QString& message);

// Tests answer in place of the person, seeing each question; nothing brings the alert back.
void setAnswerForTesting(std::optional<std::function<bool(const Question&)>> answer);

} // namespace ConfirmAlert
