/*
 * Asks for confirmation with the fixed wording from CleanDisplay; only the confirming button's
 * title comes from the caller.
 */
#include "ui/screens/clean/CleanConfirmation.h"

#include "ui/screens/clean/CleanDisplay.h"
#include "ui/components/ConfirmAlert.h"

namespace CleanConfirmation {

bool ask(QWidget* parent, const QString& cleanTitle)
{
    return ConfirmAlert::ask(parent, CleanDisplay::confirmTitle, CleanDisplay::confirmMessage, cleanTitle);
}

} // namespace CleanConfirmation
