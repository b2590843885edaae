#pragma once

#include "engine/common/Outcome.h"
#include "engine/clean/ProjectScan.h"
#include "engine/projects/Archive.h"
#include "engine/projects/CloudDestination.h"
#include "engine/projects/ProjectDiscovery.h"
#include "engine/projects/ProjectActions.h"

#include <QStringList>

#include <functional>

// The slow steps behind the project actions, each run on the background pool. The engine's by
// default; tests put their own in, to hold a step open or to make it fail.
struct ProjectSteps {
    std::function<QStringList()> discover;
    std::function<ProjectInfo(const QString& path)> measure;
    std::function<QList<Outcome>(const ProjectInfo&)> clean;
    std::function<PushResult(const ProjectInfo&)> push;
    std::function<ArchiveResult(const ProjectInfo&, const CloudDestination&)> archive;

    static ProjectSteps engine()
    {
        return {[] { return Engine::discoverProjectRoots(true); },
                [](const QString& path) { return Engine::scanProject(path); },
                [](const ProjectInfo& project) { return Engine::cleanProjectArtifacts(project); },
                [](const ProjectInfo& project) { return Engine::pushProjectToGitHub(project); },
                [](const ProjectInfo& project, const CloudDestination& destination) {
                    return Engine::archiveProject(project, destination);
                }};
    }
};
