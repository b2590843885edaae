#pragma once

#include "engine/apps/Removal.h"

#include <QList>
#include <QString>
#include <QUuid>

// A removal waiting for the user's confirmation; each request has an id of its own, so a screen
// shows it once.
struct AppRemovalRequest {
    QUuid id;
    QString title;
    QString message;
    QList<RemovalTarget> targets; // in the order of the store's lists
};

// A message for the user about refused or unfinished removals.
struct AppsNotice {
    QUuid id;
    QString title;
    QString message;
};
