#include "engine/projects/RemoteAddress.h"

#include "engine/common/PathDisplay.h"
#include "engine/services/ServiceAddresses.h"

#include <QRegularExpression>
#include <QUrl>

namespace Engine {

namespace {

// The host names GitHub serves repositories under: its web address's, the same with "www.",
// and the one it gives for SSH over the HTTPS port.
bool isGitHubHost(const QString& host)
{
    const QString web = QUrl(ServiceAddresses::githubWeb()).host().toLower();
    const QString asked = host.toLower();
    return !web.isEmpty()
        && (asked == web || asked == QStringLiteral("www.") + web || asked == QStringLiteral("ssh.") + web);
}

int portOf(const QUrl& url)
{
    return url.port(url.scheme() == QLatin1String("http") ? 80 : 443);
}

// An address with a scheme ("https://", "ssh://"...) on GitHub: over HTTP(S) only at the web
// address's own port, over SSH or git at any.
bool urlOnGitHub(const QUrl& url)
{
    if (!isGitHubHost(url.host()))
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("ssh") || scheme == QLatin1String("git") || scheme == QLatin1String("git+ssh")
        || scheme == QLatin1String("ssh+git"))
        return true;
    return (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
        && portOf(url) == portOf(QUrl(ServiceAddresses::githubWeb()));
}

// OWNER/NAME from a repository path ("/OWNER/NAME.git"), when it has exactly those two parts and
// both are names GitHub could give. Anything else (more parts, an escaped character, "..") names
// no repository, so it can never steer a request to another place.
std::optional<GitHubRepoRef> repoOf(QString path)
{
    static const QRegularExpression owner(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_-]*$"));
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9._-]+$"));
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.endsWith(QLatin1String(".git")))
        path.chop(4);
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() != 2 || !owner.match(parts[0]).hasMatch() || !name.match(parts[1]).hasMatch()
        || parts[1] == QLatin1String(".") || parts[1] == QLatin1String(".."))
        return std::nullopt;
    return GitHubRepoRef {parts[0], parts[1]};
}

// The address without the user name and password an address with a scheme may hold.
QString withoutCredentials(const QString& address)
{
    static const QRegularExpression userInfo(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*://)[^/@]*@"));
    QString shown = address;
    shown.replace(userInfo, QStringLiteral("\\1"));
    return shown;
}

// git's rule for the short SSH form "[user@]host:path": a colon with no slash before it.
bool isScpLike(const QString& address)
{
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    const qsizetype slash = address.indexOf(QLatin1Char('/'));
    return colon > 0 && (slash < 0 || colon < slash) && !address.contains(QLatin1String("::"));
}

} // namespace

RemoteAddress readRemoteAddress(const QString& address)
{
    RemoteAddress read;
    read.shown = displayPath(withoutCredentials(address));
    std::optional<QString> repoPath;
    if (address.contains(QLatin1String("://"))) {
        const QUrl url(address, QUrl::TolerantMode);
        read.onGitHub = url.isValid() && urlOnGitHub(url);
        if (read.onGitHub && !url.hasQuery() && !url.hasFragment())
            repoPath = url.path(QUrl::FullyEncoded);
    } else if (isScpLike(address)) {
        const qsizetype colon = address.indexOf(QLatin1Char(':'));
        const QString host = address.left(colon).section(QLatin1Char('@'), -1);
        read.onGitHub = isGitHubHost(host);
        repoPath = address.mid(colon + 1);
    }
    if (read.onGitHub && repoPath)
        read.repo = repoOf(*repoPath);
    if (read.repo)
        read.shown = read.repo->fullName();
    return read;
}

} // namespace Engine
