#pragma once

#include <QString>

#include <optional>

// A repository on GitHub, as OWNER/NAME.
struct GitHubRepoRef {
    QString owner;
    QString name;

    QString fullName() const { return owner + QLatin1Char('/') + name; }
    bool operator==(const GitHubRepoRef&) const = default;
};

// Where a git remote address leads, as far as a backup needs to know.
struct RemoteAddress {
    // Its host is GitHub's, in any of the forms git takes: HTTPS under GitHub's web address,
    // "git@github.com:OWNER/NAME", "ssh://git@github.com/OWNER/NAME".
    bool onGitHub = false;
    // The repository it names there; nothing when it is not on GitHub, or names no repository
    // GitHub could have.
    std::optional<GitHubRepoRef> repo;
    // How log lines name it: OWNER/NAME on GitHub, else the address without any user name or
    // password it holds, on one line.
    QString shown;
};

namespace Engine {

// Reads a remote address as `git remote get-url` prints it.
RemoteAddress readRemoteAddress(const QString& address);

} // namespace Engine
