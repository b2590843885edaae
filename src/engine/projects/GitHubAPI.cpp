/*
 * Runs one curl process for each request and turns what it prints into a JSON object. Token and
 * address are checked before curl starts; its exit status, then the shape of its output, decide
 * the result. Each failure gives the same empty result, so callers cannot tell a refused token
 * from a lost connection.
 */
#include "engine/projects/GitHubAPI.h"

#include "engine/clean/Engine.h"
#include "engine/services/ServiceAddresses.h"

#include <QJsonDocument>
#include <QUrl>

#include <algorithm>

namespace Engine {

bool isUsableGitHubToken(const QString& token)
{
    // `all_of` is true for an empty string, hence the separate test.
    return !token.isEmpty()
        && std::all_of(token.cbegin(), token.cend(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
}

std::optional<QJsonObject> githubAPI(const QString& token, const QString& path, const std::optional<QString>& post)
{
    const QString url = ServiceAddresses::githubAPI() + path;
    if (!isUsableGitHubToken(token) || !ServiceAddresses::isAllowed(QUrl(url, QUrl::StrictMode)))
        return std::nullopt;
    // "-H @-": curl reads this header line from its standard input, so the token never stands
    // in an argument list. No "-L": a redirect must not carry the token elsewhere.
    QStringList arguments {QStringLiteral("curl"),       QStringLiteral("-s"),
                           QStringLiteral("--max-time"), QStringLiteral("15"),
                           QStringLiteral("-H"),         QStringLiteral("@-"),
                           QStringLiteral("-H"),         QStringLiteral("Accept: application/vnd.github+json")};
    // curl takes a `-d` value starting with "@" as a file name; JSON text never starts so.
    if (post)
        arguments << QStringLiteral("-X") << QStringLiteral("POST") << QStringLiteral("-d") << *post;
    arguments << url;
    RunOptions options;
    options.input = (QStringLiteral("Authorization: Bearer ") + token + QLatin1Char('\n')).toUtf8();
    const ToolResult result = run(arguments, options);
    // Without `-f`, curl exits 0 on a 404 too, so its error object gets past here.
    if (result.status != 0)
        return std::nullopt;
    const QJsonDocument answer = QJsonDocument::fromJson(result.output.toUtf8());
    // Unparsable output gives a null document, which fails this test as an array does.
    if (!answer.isObject())
        return std::nullopt;
    return answer.object();
}

} // namespace Engine
