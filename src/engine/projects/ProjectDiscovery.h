#pragma once

#include <QString>
#include <QStringList>

namespace Engine {

// A folder holding one of these (find name patterns) is a project.
inline const QStringList projectMarkers {
    QStringLiteral("package.json"),     QStringLiteral("pubspec.yaml"),    QStringLiteral("Podfile"),
    QStringLiteral("go.mod"),           QStringLiteral("Cargo.toml"),      QStringLiteral("build.gradle"),
    QStringLiteral("build.gradle.kts"), QStringLiteral("settings.gradle"), QStringLiteral("*.xcodeproj")};
// Folders that discovery never enters (besides hidden ones).
inline const QStringList discoveryPrunes {QStringLiteral("Library"),      QStringLiteral("Applications"),
                                          QStringLiteral("Music"),        QStringLiteral("Movies"),
                                          QStringLiteral("Pictures"),     QStringLiteral("Public"),
                                          QStringLiteral("node_modules"), QStringLiteral("Pods")};
// The project folders at most four levels below the home folder, sorted, none inside another.
// The home folder itself, Desktop, Documents and Downloads are never projects.
// Without `refresh` the list of the last discovery is returned when there is one; every
// discovery replaces the remembered list. Safe to call from several threads.
QStringList discoverProjectRoots(bool refresh);

} // namespace Engine
