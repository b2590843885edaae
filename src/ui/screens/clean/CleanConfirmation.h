#pragma once

#include <QString>

class QWidget;

namespace CleanConfirmation {

// Asks, in a modal alert over `parent`, whether to go ahead with a clean that reaches beyond the
// safe group; `cleanTitle` names the confirming button. True means clean.
bool ask(QWidget* parent, const QString& cleanTitle);

} // namespace CleanConfirmation
