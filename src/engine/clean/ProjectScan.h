#pragma once

#include "engine/clean/Outcome.h"

#include <QList>
#include <QString>
#include <QStringList>

// One developer project, identified by its path.
struct ProjectInfo {
    QString path;
    QString name; // the last component of path
    qint64 totalBytes = 0; // the whole folder, build output included
    struct Artifact {
        QString path;
        qint64 bytes = 0;

        bool operator==(const Artifact&) const = default;
    };
    QList<Artifact> artifacts; // build-output folders, largest first

    bool operator==(const ProjectInfo&) const = default;
};

namespace Engine {

using ::ProjectInfo;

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
// The build-output folders of a project.
inline const QStringList projectArtifactNames {QStringLiteral("node_modules"), QStringLiteral("build"),
                                               QStringLiteral(".dart_tool"), QStringLiteral("Pods"),
                                               QStringLiteral(".gradle")};

// The project folders at most four levels below the home folder, sorted, none inside another.
// The home folder itself, Desktop, Documents and Downloads are never projects.
// Without `refresh` the list of the last discovery is returned when there is one; every
// discovery replaces the remembered list. Safe to call from several threads.
QStringList discoverProjectRoots(bool refresh);

// Sizes one project and each of its build-output folders (nested ones are not listed again,
// nor one on another mount, a bind mount included).
ProjectInfo scanProject(const QString& path);
// Deletes the build-output folders as measured, in order; one outcome each.
[[nodiscard]] QList<Outcome> cleanProjectArtifacts(const ProjectInfo& project);

} // namespace Engine
