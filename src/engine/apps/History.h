#pragma once

#include "engine/apps/SeenApp.h"

#include <QList>
#include <QString>

// The seen-applications history: every application a survey has found installed, so that the
// files of one the user has since deleted can still be recognised.
namespace AppScanner {

// The history file: BRIMWICK_APPS_SEEN when set and not empty (a relative path counts from the
// current folder), else "apps-seen.json" in the program's support folder. Worked out anew at
// every call.
QString historyURL();

// The entries in the file's order; empty when the file is missing, cannot be read or does not
// decode whole.
QList<SeenApp> readHistory();

// Replaces the file atomically with `apps` (see HistoryFormat), creating its folder. A file at
// that place that cannot be read or decoded is never overwritten: it is first renamed to
// "<name>.bad" (".bad.2", ".bad.3", ... when taken), and when it is not a regular file or the
// rename fails nothing is written. Failures are not reported: the survey goes on without.
void saveHistory(const QList<SeenApp>& apps);

} // namespace AppScanner
