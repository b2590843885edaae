#pragma once

#include "engine/projects/RemoteAddress.h"

#include <QString>

#include <optional>

// What GitHub says about a repository a backup is about to go to.
enum class RepoAccess { privateAndWritable, isPublic, unreadable, readOnly, unreachable };

namespace Engine {

// Asks GitHub about `repo`: with `token` through the REST API (the token on curl's standard
// input, as every REST call), or without one through the signed-in `gh` client. Blocks while
// the tool runs.
RepoAccess githubRepoAccess(const std::optional<QString>& token, const GitHubRepoRef& repo);

// Why a backup may not go to a repository with that access, as the end of a line that begins
// with its OWNER/NAME ("is public"); nothing when it may.
std::optional<QString> refusalOf(RepoAccess access);

} // namespace Engine
