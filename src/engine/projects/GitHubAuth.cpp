#include "engine/projects/GitHubAuth.h"

#include "engine/clean/Engine.h"
#include "engine/projects/GitHubAPI.h"
#include "engine/services/ServiceAddresses.h"
#include "platform/SecretStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace Engine {

namespace {

const QString kTokenKey = QStringLiteral("github-token");

// A JSON number that is a whole, non-negative count, written in decimal; nothing otherwise.
std::optional<QString> decimalID(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number < 0 || number > 9007199254740992.0 || std::floor(number) != number)
        return std::nullopt;
    return QString::number(static_cast<qint64>(number));
}

// What `gh` printed, when it ended well.
std::optional<QString> ghAnswer(const QStringList& arguments)
{
    const ToolResult result = run(QStringList {QStringLiteral("gh")} + arguments);
    if (result.status != 0)
        return std::nullopt;
    return result.output.trimmed();
}

// GitHub's rule for logins: letters, digits and single hyphens between them, 39 at most.
bool isLogin(const QString& text)
{
    static const QRegularExpression login(QStringLiteral("^[A-Za-z0-9]+(-[A-Za-z0-9]+)*$"));
    return text.size() <= 39 && login.match(text).hasMatch();
}

bool isDigits(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

// The message of a GitHub error answer: the first of its "errors" that has one, else its own.
QString errorMessage(const QJsonObject& answer)
{
    const QJsonValue errors = answer.value(QStringLiteral("errors"));
    if (errors.isArray()) {
        const QJsonValue first = errors.toArray().first();
        if (first.isObject() && first.toObject().value(QStringLiteral("message")).isString())
            return first.toObject().value(QStringLiteral("message")).toString();
    }
    if (answer.value(QStringLiteral("message")).isString())
        return answer.value(QStringLiteral("message")).toString();
    return QStringLiteral("unknown API error");
}

// The address of the account's repository of that (GitHub) name, under GitHub's web address.
QString githubRepoURL(const GitHubAccount& account, const QString& repoName)
{
    return ServiceAddresses::githubWeb() + QLatin1Char('/') + account.login + QLatin1Char('/') + repoName
        + QStringLiteral(".git");
}

QString unreachable()
{
    return QStringLiteral("couldn't reach ") + ServiceAddresses::githubAPIHost();
}

// A repository found or made under the account counts only when GitHub reports it private:
// a backup must never land in a public one.
CreatedRepo privateOnly(const QJsonObject& answer, const GitHubAccount& account, const QString& repoName)
{
    if (answer.value(QStringLiteral("private")).toBool(false))
        return {githubRepoURL(account, repoName), std::nullopt};
    return {std::nullopt, account.login + QLatin1Char('/') + repoName + QStringLiteral(" is not private")};
}

} // namespace

std::optional<QString> githubToken()
{
    const Platform::SecretRead stored = Platform::secretStore()->read(kTokenKey);
    if (!stored.secret || !isUsableGitHubToken(*stored.secret))
        return std::nullopt;
    return stored.secret;
}

std::optional<QString> storeGitHubToken(const QString& token)
{
    return Platform::secretStore()->write(kTokenKey, token);
}

std::optional<QString> removeGitHubToken()
{
    return Platform::secretStore()->remove(kTokenKey);
}

std::optional<GitHubAccount> validateGitHubToken(const QString& token)
{
    const std::optional<QJsonObject> user = githubAPI(token, QStringLiteral("/user"));
    if (!user || !user->value(QStringLiteral("login")).isString())
        return std::nullopt;
    const std::optional<QString> id = decimalID(user->value(QStringLiteral("id")));
    if (!id)
        return std::nullopt;
    return GitHubAccount {user->value(QStringLiteral("login")).toString(), *id};
}

std::optional<GitHubAccount> githubCLIAccount()
{
    if (run({QStringLiteral("gh"), QStringLiteral("auth"), QStringLiteral("status")}).status != 0)
        return std::nullopt;
    // An error text must never become the login, the commit author or a repository address.
    const std::optional<QString> login
        = ghAnswer({QStringLiteral("api"), QStringLiteral("user"), QStringLiteral("--jq"), QStringLiteral(".login")});
    if (!login || !isLogin(*login))
        return std::nullopt;
    const std::optional<QString> id
        = ghAnswer({QStringLiteral("api"), QStringLiteral("user"), QStringLiteral("--jq"), QStringLiteral(".id")});
    if (!id || !isDigits(*id))
        return std::nullopt;
    return GitHubAccount {*login, *id};
}

std::optional<GitHubAccount> githubAccount(const std::optional<QString>& token)
{
    if (token) {
        if (std::optional<GitHubAccount> account = validateGitHubToken(*token))
            return account;
    }
    return githubCLIAccount();
}

QString githubRepoName(const QString& name)
{
    QString converted;
    for (const char32_t c : name.toUcs4()) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.'
            || c == '-' || c == '_';
        converted += kept ? QChar(static_cast<char16_t>(c)) : QLatin1Char('-');
    }
    return converted;
}

CreatedRepo createGitHubRepo(const QString& token, const GitHubAccount& account, const QString& name)
{
    const QString repoName = githubRepoName(name);
    const QJsonObject request {{QStringLiteral("name"), repoName}, {QStringLiteral("private"), true}};
    const std::optional<QJsonObject> answer = githubAPI(
        token, QStringLiteral("/user/repos"), QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)));
    if (!answer)
        return {std::nullopt, unreachable()};
    if (decimalID(answer->value(QStringLiteral("id"))))
        return privateOnly(*answer, account, repoName);
    const QString message = errorMessage(*answer);
    if (!message.toLower().contains(QStringLiteral("already exists")))
        return {std::nullopt, message};
    // The name is taken under the account: the backup may go there only if it is private.
    const std::optional<QJsonObject> existing
        = githubAPI(token, QStringLiteral("/repos/") + account.login + QLatin1Char('/') + repoName);
    if (!existing)
        return {std::nullopt, unreachable()};
    if (existing->value(QStringLiteral("private")).isBool())
        return privateOnly(*existing, account, repoName);
    return {std::nullopt, errorMessage(*existing)};
}

} // namespace Engine
