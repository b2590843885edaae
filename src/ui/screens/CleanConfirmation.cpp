#include "ui/screens/CleanConfirmation.h"

#include "ui/Theme.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"
#include "ui/screens/CleanDisplay.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace CleanConfirmation {

namespace {

constexpr int kWidth = 420;

} // namespace

bool ask(QWidget* parent, const QString& cleanTitle)
{
    QDialog alert(parent);
    alert.setWindowTitle(CleanDisplay::confirmTitle);
    alert.setModal(true);
    QPalette palette = alert.palette();
    palette.setColor(QPalette::Window, Theme::panel);
    alert.setPalette(palette);
    alert.setAutoFillBackground(true);

    auto* title = new KitText(CleanDisplay::confirmTitle, Font::system(15, QFont::Bold), Theme::textPrimary);
    title->setWrapping();
    auto* message = new KitText(CleanDisplay::confirmMessage, Font::system(13), Theme::textSecondary);
    message->setWrapping();

    // Escape and the window's close button cancel as well.
    auto* cancel = new KitButton(QStringLiteral("Cancel"), {}, KitButton::Kind::secondary);
    QObject::connect(cancel, &KitButton::clicked, &alert, &QDialog::reject);
    auto* clean = new KitButton(cleanTitle, {}, KitButton::Kind::danger);
    QObject::connect(clean, &KitButton::clicked, &alert, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(clean);

    auto* column = new QVBoxLayout(&alert);
    column->setContentsMargins(22, 20, 22, 20);
    column->setSpacing(10);
    column->addWidget(title);
    column->addWidget(message);
    column->addSpacing(8);
    column->addLayout(buttons);
    // A window does not size itself by the height its wrapped texts need at its width.
    alert.setFixedSize(kWidth, column->heightForWidth(kWidth));
    cancel->setFocus();

    return alert.exec() == QDialog::Accepted;
}

} // namespace CleanConfirmation
