/*
 * Fills the shared confirmation alert with the clean screen's fixed title and message; only the
 * button text varies.
 */
#include "ui/screens/CleanConfirmation.h"

#include "ui/screens/CleanDisplay.h"
#include "ui/screens/ConfirmAlert.h"

namespace CleanConfirmation {

bool ask(QWidget* parent, const QString& cleanTitle)
{
    return ConfirmAlert::ask(parent, CleanDisplay::confirmTitle, CleanDisplay::confirmMessage, cleanTitle);
}

} // namespace CleanConfirmation
