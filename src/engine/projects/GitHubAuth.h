#pragma once

#include <QString>

#include <optional>

// A GitHub account: its login and its numeric id written in decimal digits.
struct GitHubAccount {
    QString login;
    QString userID;

    bool operator==(const GitHubAccount&) const = default;
};

// What creating a repository gave: its address, or why there is none. Exactly one is set.
struct CreatedRepo {
    std::optional<QString> url;
    std::optional<QString> error;
};

// The GitHub identity backups are made with: a token kept in the secret store, or the signed-in
// `gh` client. Every operation blocks while its tool or the secret store works, so none runs
// on the main thread.
namespace Engine {

// The stored token; nothing when none is stored, the store cannot be read, or what it holds
// could not be sent as a token.
std::optional<QString> githubToken();
// Keeps `token` in place of any stored one. Nothing when it was kept, else why not.
std::optional<QString> storeGitHubToken(const QString& token);
// Forgets the stored token (none stored is no error). Nothing when done, else why not.
std::optional<QString> removeGitHubToken();

// The account GitHub says `token` belongs to; nothing when GitHub does not accept it or cannot
// be asked.
std::optional<GitHubAccount> validateGitHubToken(const QString& token);
// The account the `gh` client is signed in with; nothing when it is not, or when its answers
// are not a well-formed login and id.
std::optional<GitHubAccount> githubCLIAccount();
// The account of `token` (the stored one, read once by the caller) when GitHub accepts it, else
// the `gh` client's. A token GitHub rejects is neither removed nor reported here.
std::optional<GitHubAccount> githubAccount(const std::optional<QString>& token);

// The name GitHub gives a repository asked for as `name`: every character but ASCII letters,
// digits, ".", "-" and "_" turned into "-" ("My App" becomes "My-App").
QString githubRepoName(const QString& name);

// Creates a private repository for `name` under the account, or finds an existing one of that
// name; it counts only when GitHub reports it private. The address is formed from the login and
// the name as GitHub names it, never read from GitHub's answer.
CreatedRepo createGitHubRepo(const QString& token, const GitHubAccount& account, const QString& name);

} // namespace Engine
