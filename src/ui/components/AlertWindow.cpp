/*
 * Builds a fixed-width modal-style alert out of the kit's texts and buttons, and reports the
 * answer through QDialog's own accept and reject. Everything is assembled in the constructor,
 * whose last steps depend on the finished layout: the height is measured from it. Showing the
 * window then announces it to accessibility clients.
 */
#include "ui/components/AlertWindow.h"

#include "ui/Theme.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 420;

} // namespace

AlertWindow::AlertWindow(QWidget* parent, const QString& title, const QString& message, const QString& cancelTitle,
                         const std::optional<QString>& confirmTitle, bool destructive)
    : QDialog(parent)
{
    setWindowTitle(title);
    setAccessibleDescription(message);
    // Only the Window role is changed, on a copy of the inherited palette; autoFillBackground
    // makes the dialog paint itself with it.
    QPalette background = palette();
    background.setColor(QPalette::Window, Theme::panel);
    setPalette(background);
    setAutoFillBackground(true);

    auto* titleText = new KitText(title, Font::system(15, QFont::Bold), Theme::textPrimary);
    titleText->setWrapping();
    auto* messageText = new KitText(message, Font::system(13), Theme::textSecondary);
    messageText->setWrapping();

    // When it is the only button, the cancelling one takes the primary look; beside a confirming
    // button it steps back to secondary.
    auto* cancel = new KitButton(cancelTitle, {}, confirmTitle ? KitButton::Kind::secondary : KitButton::Kind::primary);
    connect(cancel, &KitButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    if (confirmTitle) {
        auto* confirm
            = new KitButton(*confirmTitle, {}, destructive ? KitButton::Kind::danger : KitButton::Kind::secondary);
        connect(confirm, &KitButton::clicked, this, &QDialog::accept);
        buttons->addWidget(confirm);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 20, 22, 20);
    column->setSpacing(10);
    column->addWidget(titleText);
    column->addWidget(messageText);
    column->addSpacing(8);
    // The measured height covers the margins too: at 420 wide the texts wrap within 420 - 22 - 22
    // = 376. Anything added to the column after this would not be counted.
    column->addLayout(buttons);
    // A window does not size itself by the height its wrapped texts need at its width.
    setFixedSize(kWidth, column->heightForWidth(kWidth));
    // The keyboard starts on the cancelling button, so a key pressed at once does not land on a
    // destructive confirm.
    cancel->setFocus();
}

void AlertWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Screen readers speak an alert as it opens.
    QAccessibleEvent opened(this, QAccessible::Alert);
    // The event can live on the stack because updateAccessibility does not take ownership of it.
    QAccessible::updateAccessibility(&opened);
}
