/*
 * Answers address lookups from up to three sources. The GitHub API, GitHub web and usage addresses
 * take a test's setter first, then a loopback address from the environment, then the built-in
 * value; the repository and website skip the environment. Page addresses are put together from
 * these getters on each call, so an override reaches them too. The overrides are shared state
 * behind one mutex. isAllowed() is a separate check that the getters do not apply.
 */
#include "engine/services/ServiceAddresses.h"

#include <QHostAddress>
#include <QMutex>

namespace ServiceAddresses {

namespace {

const QString kGitHubAPI = QStringLiteral("https://api.github.com");
const QString kGitHubWeb = QStringLiteral("https://github.com");
const QString kGitHubNoReplyDomain = QStringLiteral("users.noreply.github.com");
// Named when the build is configured (BRIMWICK_REPOSITORY as OWNER/NAME, BRIMWICK_WEBSITE and
// BRIMWICK_USAGE_SERVICE; CMake checks their form), empty otherwise.
const QString kRepository = QStringLiteral(BRIMWICK_REPOSITORY);
// Has to stay below kRepository, because objects at namespace scope in one file are initialised in
// the order they are defined. "OWNER/NAME" splits into "OWNER" and "NAME"; an empty text gives two
// empty parts.
const QString kRepositoryOwner = kRepository.section(QLatin1Char('/'), 0, 0);
const QString kRepositoryName = kRepository.section(QLatin1Char('/'), 1, 1);
const QString kWebsite = QStringLiteral(BRIMWICK_WEBSITE);
const QString kUsageBase = QStringLiteral(BRIMWICK_USAGE_SERVICE);

// An empty optional means no override, while an optional holding an empty string is an override
// that makes the address count as unnamed.
struct Overrides {
    std::optional<QString> githubAPI;
    std::optional<QString> githubWeb;
    std::optional<QString> usageBase;
    std::optional<QString> repositoryOwner;
    std::optional<QString> repositoryName;
    std::optional<QString> website;
};

// Guards `overrides` for the getters and the test setters. It is not recursive, so no getter that
// locks it may be called while it is held.
QMutex overridesLock;
Overrides overrides;

bool isLoopback(const QUrl& url)
{
    const QString host = url.host();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

// A test's setter first, then a test's environment variable when it names this machine.
QString chosen(std::optional<QString> Overrides::*override, const char* variable, const QString& named)
{
    {
        // The value is copied out while the lock is held, and the inner block releases it before
        // the environment is read.
        QMutexLocker locker(&overridesLock);
        if (const std::optional<QString>& value = overrides.*override)
            return *value;
    }
    const QString fromEnvironment = qEnvironmentVariable(variable);
    // Strict parsing makes a malformed value an invalid URL with an empty host, so it falls
    // through to the built-in address.
    if (!fromEnvironment.isEmpty() && isLoopback(QUrl(fromEnvironment, QUrl::StrictMode)))
        return fromEnvironment;
    return named;
}

QString overriddenOr(std::optional<QString> Overrides::*override, const QString& named)
{
    QMutexLocker locker(&overridesLock);
    return (overrides.*override).value_or(named);
}

// A page of the project's repository; empty while the repository is unnamed.
QString repositoryPageWith(const QString& suffix)
{
    // Each getter takes the lock for itself, so this function must be called without it.
    const QString owner = repositoryOwner();
    const QString name = repositoryName();
    if (owner.isEmpty() || name.isEmpty())
        return {};
    return githubWeb() + QLatin1Char('/') + owner + QLatin1Char('/') + name + suffix;
}

} // namespace

QString githubAPI()
{
    return chosen(&Overrides::githubAPI, "BRIMWICK_TEST_GITHUB_API", kGitHubAPI);
}

QString githubAPIHost()
{
    return QUrl(githubAPI()).host();
}

QString githubWeb()
{
    return chosen(&Overrides::githubWeb, "BRIMWICK_TEST_GITHUB_WEB", kGitHubWeb);
}

QString githubNoReplyDomain()
{
    return kGitHubNoReplyDomain;
}

QString usageBase()
{
    return chosen(&Overrides::usageBase, "BRIMWICK_TEST_USAGE_BASE", kUsageBase);
}

QString repositoryOwner()
{
    return overriddenOr(&Overrides::repositoryOwner, kRepositoryOwner);
}

QString repositoryName()
{
    return overriddenOr(&Overrides::repositoryName, kRepositoryName);
}

QString repositoryPage()
{
    return repositoryPageWith(QString());
}

QString latestReleasePage()
{
    return repositoryPageWith(QStringLiteral("/releases/latest"));
}

QString licencePage()
{
    // On GitHub, HEAD stands for the default branch, so the link does not depend on that branch's
    // name.
    return repositoryPageWith(QStringLiteral("/blob/HEAD/LICENSE"));
}

QString newIssuePage()
{
    return repositoryPageWith(QStringLiteral("/issues/new/choose"));
}

QString usageCodePage()
{
    return repositoryPageWith(QStringLiteral("/blob/HEAD/src/engine/services/UsageStats.cpp"));
}

QString websitePage()
{
    return overriddenOr(&Overrides::website, kWebsite);
}

bool isAllowed(const QUrl& url)
{
    // Refused whatever the scheme, so the rule on user names and passwords covers HTTPS and
    // loopback addresses alike.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    // Plain HTTP passes for loopback only; any scheme besides these two is refused.
    return url.scheme() == QLatin1String("http") && isLoopback(url);
}

void setGitHubAPIForTesting(std::optional<QString> address)
{
    QMutexLocker locker(&overridesLock);
    overrides.githubAPI = std::move(address);
}

void setGitHubWebForTesting(std::optional<QString> address)
{
    QMutexLocker locker(&overridesLock);
    overrides.githubWeb = std::move(address);
}

void setUsageBaseForTesting(std::optional<QString> address)
{
    QMutexLocker locker(&overridesLock);
    overrides.usageBase = std::move(address);
}

void setRepositoryForTesting(std::optional<QString> owner, std::optional<QString> name)
{
    QMutexLocker locker(&overridesLock);
    // Both halves change under one lock; an empty optional brings back the built-in half.
    overrides.repositoryOwner = std::move(owner);
    overrides.repositoryName = std::move(name);
}

void setWebsiteForTesting(std::optional<QString> address)
{
    QMutexLocker locker(&overridesLock);
    overrides.website = std::move(address);
}

void resetForTesting()
{
    QMutexLocker locker(&overridesLock);
    // Clears the setters' values only; the test environment variables still count afterwards.
    overrides = {};
}

} // namespace ServiceAddresses
