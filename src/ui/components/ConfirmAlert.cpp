#include "ui/components/ConfirmAlert.h"

#include "ui/Theme.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"

#include <QAccessible>
#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ConfirmAlert {

namespace {

constexpr int kWidth = 420;

std::optional<std::function<bool(const Question&)>>& testAnswer()
{
    static std::optional<std::function<bool(const Question&)>> answer;
    return answer;
}

} // namespace

void setAnswerForTesting(std::optional<std::function<bool(const Question&)>> answer)
{
    testAnswer() = std::move(answer);
}

namespace {

// Screen readers speak an alert as it opens.
class AlertWindow : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        QAccessibleEvent opened(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&opened);
    }
};

// The alert's window: the title over the message, then the buttons at the right. A button that
// closes it as accepted is given by `confirmTitle`; without one, the cancelling button is all.
bool run(QWidget* parent, const QString& title, const QString& message, const QString& cancelTitle,
         const std::optional<QString>& confirmTitle, bool destructive)
{
    AlertWindow alert(parent);
    alert.setWindowTitle(title);
    alert.setAccessibleDescription(message);
    alert.setModal(true);
    QPalette palette = alert.palette();
    palette.setColor(QPalette::Window, Theme::panel);
    alert.setPalette(palette);
    alert.setAutoFillBackground(true);

    auto* titleText = new KitText(title, Font::system(15, QFont::Bold), Theme::textPrimary);
    titleText->setWrapping();
    auto* messageText = new KitText(message, Font::system(13), Theme::textSecondary);
    messageText->setWrapping();

    // Escape and the window's close button cancel as well.
    auto* cancel = new KitButton(cancelTitle, {}, confirmTitle ? KitButton::Kind::secondary : KitButton::Kind::primary);
    QObject::connect(cancel, &KitButton::clicked, &alert, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    if (confirmTitle) {
        auto* confirm
            = new KitButton(*confirmTitle, {}, destructive ? KitButton::Kind::danger : KitButton::Kind::secondary);
        QObject::connect(confirm, &KitButton::clicked, &alert, &QDialog::accept);
        buttons->addWidget(confirm);
    }

    auto* column = new QVBoxLayout(&alert);
    column->setContentsMargins(22, 20, 22, 20);
    column->setSpacing(10);
    column->addWidget(titleText);
    column->addWidget(messageText);
    column->addSpacing(8);
    column->addLayout(buttons);
    // A window does not size itself by the height its wrapped texts need at its width.
    alert.setFixedSize(kWidth, column->heightForWidth(kWidth));
    cancel->setFocus();

    return alert.exec() == QDialog::Accepted;
}

} // namespace

bool ask(QWidget* parent, const Question& question)
{
    if (testAnswer())
        return (*testAnswer())(question);
    return run(parent, question.title, question.message, question.cancelTitle, question.confirmTitle,
               question.destructive);
}

void tell(QWidget* parent, const QString& title, const QString& message)
{
    if (testAnswer()) {
        (*testAnswer())({title, message, QStringLiteral("OK")});
        return;
    }
    run(parent, title, message, QStringLiteral("OK"), std::nullopt, false);
}

} // namespace ConfirmAlert
