#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The one way the GitHub operations talk to the GitHub REST API; used by them alone.
namespace Engine {

// One request with `token` to the REST API base followed by `path`: a GET, or a POST of `post`
// (a JSON text) when there is one. The answer's JSON object, whatever the HTTP status (GitHub's
// error objects come back too); nothing when curl failed or timed out, or the answer is no JSON
// object. The token is written to curl's standard input, never into its arguments.
std::optional<QJsonObject> githubAPI(const QString& token, const QString& path,
                                     const std::optional<QString>& post = std::nullopt);

// Whether `token` can be sent at all: visible ASCII without spaces, as GitHub's tokens are. A
// line feed in it would add a header of its own to the request.
bool isUsableGitHubToken(const QString& token);

} // namespace Engine
