#pragma once

#include <QCoro/QCoroTask>
#include <QSet>
#include <QStringList>

// Moves each path to the Trash on the background pool, strictly one after another, and writes
// each result line to the activity log indented under the caller's banner. Gives the paths
// that moved; the others failed and stay where they were.
QCoro::Task<QSet<QString>> trashEach(QStringList paths);
