#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

// One path to move to the Trash, with the test that it is still what the user chose.
struct TrashItem {
    QString path;
    // Runs on the background pool just before the move; false leaves the path where it is.
    std::function<bool()> stillShown;
};

// Moves each path to the Trash on the background pool, strictly one after another, and writes
// each result line to the activity log indented under the caller's banner. A path that is no
// longer what was shown stays, with the line "[fail] <path> — changed since the scan". Gives
// the paths that moved; the others stay where they were.
QCoro::Task<QSet<QString>> trashEach(QList<TrashItem> items);
