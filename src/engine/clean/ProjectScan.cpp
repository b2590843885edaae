#include "engine/clean/ProjectScan.h"

#include "engine/clean/Engine.h"
#include "engine/common/FileActions.h"
#include "engine/common/PathNames.h"

#include <algorithm>

namespace Engine {

ProjectInfo scanProject(const QString& path)
{
    const QString folder = PathNames::withoutTrailingSlashes(path);
    ProjectInfo project {path, PathNames::lastComponent(folder), 0, {}};
    for (const QString& artifact : findDirectories(path, projectArtifactNames))
        project.artifacts.append({artifact, size({artifact})});
    std::stable_sort(project.artifacts.begin(), project.artifacts.end(),
                     [](const ProjectInfo::Artifact& a, const ProjectInfo::Artifact& b) { return a.bytes > b.bytes; });
    project.totalBytes = size({path});
    return project;
}

QList<Outcome> cleanProjectArtifacts(const ProjectInfo& project)
{
    QList<FileActions::Item> items;
    for (const ProjectInfo::Artifact& artifact : project.artifacts) {
        FileActions::Item item;
        item.path = artifact.path;
        item.action = FileActions::Action::deleteTree;
        item.root = project.path;
        items.append(item);
    }
    return FileActions::run(items).outcomes;
}

} // namespace Engine
