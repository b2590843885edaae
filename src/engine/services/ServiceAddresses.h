#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Every outside address the program talks to or opens, in one place. The project's own ones
// are named when the build is configured; an address left empty has not been named: nothing is
// sent to it, no page made from it is opened, and Settings does not offer it.
namespace ServiceAddresses {

// The GitHub REST API, without a trailing slash, and its host name.
QString githubAPI();
QString githubAPIHost();
// GitHub's web address, without a trailing slash; repository addresses are made under it.
QString githubWeb();
// The domain of the private e-mail addresses GitHub gives its users.
QString githubNoReplyDomain();

// The usage-statistics service: requests go to this base followed by "/v1/" and the path.
QString usageBase();

// The project's own repository on GitHub.
QString repositoryOwner();
QString repositoryName();

// Pages opened from the settings; empty while the pieces they are made from are unnamed.
QString repositoryPage();
QString latestReleasePage();
QString licencePage();
QString newIssuePage();
QString usageCodePage();
QString websitePage();

// Whether the program may send a request to this address: HTTPS to a named host, or plain HTTP
// to this machine itself; never with a user name or password in it.
bool isAllowed(const QUrl& url);

// Tests point the services at a local server. A run started by a test takes them from
// BRIMWICK_TEST_USAGE_BASE, BRIMWICK_TEST_GITHUB_API and BRIMWICK_TEST_GITHUB_WEB, which are
// honoured only when they name this machine.
void setGitHubAPIForTesting(std::optional<QString> address);
void setGitHubWebForTesting(std::optional<QString> address);
void setUsageBaseForTesting(std::optional<QString> address);
void setRepositoryForTesting(std::optional<QString> owner, std::optional<QString> name);
void setWebsiteForTesting(std::optional<QString> address);
void resetForTesting();

} // namespace ServiceAddresses
