#pragma once

#include "engine/common/FileActions.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QString>

// Moves each item's path to the Trash (their action) through the file executor on the background pool, in
// order, and writes each outcome's line to the activity log indented under the caller's banner
// (a path no longer as shown stays, with "[fail] <path> — changed since the scan"). Gives the
// paths that moved; the others stay where they were.
QCoro::Task<QSet<QString>> trashEach(QList<FileActions::Item> items);
