#pragma once

#include "engine/common/Outcome.h"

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

// The build-output folders of a project.
inline const QStringList projectArtifactNames {QStringLiteral("node_modules"), QStringLiteral("build"),
                                               QStringLiteral(".dart_tool"), QStringLiteral("Pods"),
                                               QStringLiteral(".gradle")};

// Sizes one project and each of its build-output folders (nested ones are not listed again,
// nor one on another mount, a bind mount included).
ProjectInfo scanProject(const QString& path);
// Deletes the build-output folders as measured, in order; one outcome each.
[[nodiscard]] QList<Outcome> cleanProjectArtifacts(const ProjectInfo& project);

} // namespace Engine
