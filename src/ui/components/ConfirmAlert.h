#pragma once

#include <QString>

class QWidget;

namespace ConfirmAlert {

// Asks in a modal alert over `parent` whether to go ahead with something that removes files:
// `title` over `message`, a Cancel button and a destructive button named `confirmTitle`.
// True means go ahead; Escape and closing the window cancel.
bool ask(QWidget* parent, const QString& title, const QString& message, const QString& confirmTitle);

} // namespace ConfirmAlert
