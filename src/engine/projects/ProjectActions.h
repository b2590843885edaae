#pragma once

#include "engine/clean/ProjectScan.h"
#include "engine/common/Outcome.h"

#include <QString>
#include <QStringList>

// What a backup push gave: whether the last push (or the `gh` client's create-and-push) went
// through, and what each step did, in order (done, skipped or failed; each one activity-log
// line).
struct PushResult {
    bool ok = false;
    QList<Outcome> outcomes;
};

namespace Engine {

// The .gitignore a project without one gets: build output and system clutter stay out of the backup.
inline const QString defaultGitignore
    = QStringLiteral("node_modules/\nbuild/\n.dart_tool/\nPods/\n.gradle/\n.build/\nDerivedData/\n.DS_Store");

// Backs the project up to a private GitHub repository: makes it a git repository when it is not
// one, checks that every repository on GitHub its `origin` pushes to is private and writable for
// the account (before anything is committed), gives it a local author, writes the default
// .gitignore when it has none, commits everything, creates the repository and `origin` when there
// is no `origin`, and pushes the current branch. None of the project's hooks runs. A failed
// staging or commit stops the backup; a repository inside the project that is not a registered
// submodule is left out and makes the result not ok. The token reaches git only through the
// environment of the one push that needs it, never an argument list or a file of the project.
// Blocks until the last tool has finished.
[[nodiscard]] PushResult pushProjectToGitHub(const ProjectInfo& project);

} // namespace Engine
