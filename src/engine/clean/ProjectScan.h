#pragma once

#include "engine/common/Outcome.h"
#include "platform/FileStamp.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One developer project, identified by its path.
struct ProjectInfo {
    QString path;
    QString name; // the last component of path
    qint64 totalBytes = 0; // the whole folder, build output included
    struct Artifact {
        QString path;
        qint64 bytes = 0;
        // The folder as it was measured: only that folder is ever deleted.
        std::optional<Platform::FileStamp> stamp {};

        bool operator==(const Artifact&) const = default;
    };
    QList<Artifact> artifacts; // build-output folders, largest first
    // The project folder as it was measured; nothing when it was not a real folder then.
    std::optional<Platform::FileStamp> stamp {};

    bool operator==(const ProjectInfo&) const = default;
};

namespace Engine {

using ::ProjectInfo;

// The build-output folders of a project.
inline const QStringList projectArtifactNames {QStringLiteral("node_modules"), QStringLiteral("build"),
                                               QStringLiteral(".dart_tool"), QStringLiteral("Pods"),
                                               QStringLiteral(".gradle")};

// Sizes one project and each of its build-output folders (nested ones are not listed again,
// nor one on another mount, a bind mount included) in one walk of the project, stamping each
// folder as measured. Sizes follow Engine::size; a file with names in two build-output folders
// counts for the first met only.
ProjectInfo scanProject(const QString& path);
// Deletes the build-output folders as measured, in order; one outcome each. Each is reached
// from the folder holding the project without following a link, and only while it is still the
// folder measured: one swapped, or deleted and made again, since stays ("changed since the
// scan") until it is measured again.
[[nodiscard]] QList<Outcome> cleanProjectArtifacts(const ProjectInfo& project);

} // namespace Engine
