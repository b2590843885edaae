/*
 * Measures a project in one walk and later deletes what that walk recorded. The stamp stored with
 * each artifact links the two steps: the deletion checks against it, so cleaning works from an
 * earlier scan and does not search again.
 */
#include "engine/clean/ProjectScan.h"

#include "engine/clean/Engine.h"
#include "engine/common/FileActions.h"
#include "engine/common/PathNames.h"
#include "platform/DiskUsage.h"

#include <algorithm>

namespace Engine {

ProjectInfo scanProject(const QString& path)
{
    // For `/src/app/` the name and the walk use `/src/app`, while the `path` field keeps the text
    // as passed.
    const QString folder = PathNames::withoutTrailingSlashes(path);
    ProjectInfo project {path, PathNames::lastComponent(folder), 0, {}, std::nullopt};
    const Platform::FolderMeasure measure = Platform::measureFolder(folder, searchRule(projectArtifactNames));
    for (const Platform::MeasuredFolder& taken : measure.taken) {
        // A folder refused here is not listed for deletion, though the total below still comes
        // from the whole walk.
        if (const std::optional<QString> artifact = foundFolder(taken.path))
            project.artifacts.append({*artifact, taken.bytes, taken.stamp});
    }
    // Folders of equal size keep the order in which the walk gave them.
    std::stable_sort(project.artifacts.begin(), project.artifacts.end(),
                     [](const ProjectInfo::Artifact& a, const ProjectInfo::Artifact& b) { return a.bytes > b.bytes; });
    project.totalBytes = measure.bytes;
    project.stamp = measure.stamp;
    return project;
}

QList<Outcome> cleanProjectArtifacts(const ProjectInfo& project)
{
    // The walk starts above the project, so a project folder swapped for a link since the scan
    // is never gone through.
    const QString above = PathNames::parentOf(project.path);
    QList<FileActions::Item> items;
    for (const ProjectInfo::Artifact& artifact : project.artifacts) {
        FileActions::Item item;
        item.path = artifact.path;
        item.action = FileActions::Action::deleteTree;
        item.check = FileActions::sameAsRecorded(artifact.stamp);
        item.root = above;
        items.append(item);
    }
    return FileActions::run(items).outcomes;
}

} // namespace Engine
