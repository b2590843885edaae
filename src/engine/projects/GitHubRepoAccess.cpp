#include "engine/projects/GitHubRepoAccess.h"

#include "engine/projects/GitHubAPI.h"
#include "engine/services/ServiceAddresses.h"
#include "platform/ToolRunner.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Engine {

namespace {

// GitHub's answer for a repository: "private" and, for the account that asked, "permissions".
// An error answer (not found, bad credentials) has neither.
RepoAccess accessFrom(const std::optional<QJsonObject>& answer)
{
    if (!answer)
        return RepoAccess::unreachable;
    const QJsonValue isPrivate = answer->value(QStringLiteral("private"));
    if (!isPrivate.isBool())
        return RepoAccess::unreadable;
    if (!isPrivate.toBool())
        return RepoAccess::isPublic;
    const QJsonObject permissions = answer->value(QStringLiteral("permissions")).toObject();
    return permissions.value(QStringLiteral("push")).toBool(false) ? RepoAccess::privateAndWritable
                                                                    : RepoAccess::readOnly;
}

// `gh api` prints GitHub's answer on standard output also for an error status, and its own
// complaint on standard error; no answer at all means GitHub was not reached.
std::optional<QJsonObject> askGh(const GitHubRepoRef& repo)
{
    const Platform::ToolOutput output = Platform::runToolStandardOutput(
        {QStringLiteral("gh"), QStringLiteral("api"), QStringLiteral("repos/") + repo.fullName()});
    const QJsonDocument answer = QJsonDocument::fromJson(output.bytes);
    if (!answer.isObject())
        return std::nullopt;
    return answer.object();
}

} // namespace

RepoAccess githubRepoAccess(const std::optional<QString>& token, const GitHubRepoRef& repo)
{
    if (token)
        return accessFrom(githubAPI(*token, QStringLiteral("/repos/") + repo.fullName()));
    return accessFrom(askGh(repo));
}

std::optional<QString> refusalOf(RepoAccess access)
{
    switch (access) {
    case RepoAccess::privateAndWritable:
        return std::nullopt;
    case RepoAccess::isPublic:
        return QStringLiteral("is public");
    case RepoAccess::unreadable:
        return QStringLiteral("cannot be read with this account");
    case RepoAccess::readOnly:
        return QStringLiteral("cannot be pushed to with this account");
    case RepoAccess::unreachable:
        return QStringLiteral("couldn't be checked \u2014 couldn't reach ") + ServiceAddresses::githubAPIHost();
    }
    return QStringLiteral("cannot be read with this account");
}

} // namespace Engine
