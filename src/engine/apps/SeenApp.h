#pragma once

#include <QDateTime>
#include <QString>

// One application a survey has found installed, as the seen-applications history keeps it.
struct SeenApp {
    QString bundleID; // letter case as the application declared it
    QString name; // its bundle's file name without ".app"
    QDateTime lastSeen;

    bool operator==(const SeenApp&) const = default;
};
