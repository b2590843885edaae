#include "stores/AccountStore.h"

#include "engine/common/ActivityLog.h"
#include "engine/common/Background.h"
#include "engine/projects/GitHubAuth.h"
#include "platform/PlatformTerms.h"
#include "stores/FlowOwner.h"

#include <QCoro/QCoroFuture>

namespace {

// One queue for every step that touches the stored token or asks GitHub who it belongs to. In
// this order a disconnect's removal comes after the store of a connect made before it, and a
// check started after a disconnect reads the token only once it is gone. Kept for the life of
// the process.
Background::SerialQueue& accountQueue()
{
    static auto* queue = new Background::SerialQueue(QStringLiteral("GitHub account"));
    return *queue;
}

struct CheckFound {
    bool tokenStored = false;
    std::optional<GitHubAccount> account;
};

struct ConnectFound {
    std::optional<GitHubAccount> account;
    std::optional<QString> storeError;
};

// The background steps (see Background::run for why they are named futures). Reading and
// storing happen here, off the main thread: the keyring may hold them until it is unlocked.
QFuture<CheckFound> checkLater()
{
    return Background::handedBack(accountQueue().run([] {
        const std::optional<QString> token = Engine::githubToken();
        return CheckFound {token.has_value(), Engine::githubAccount(token)};
    }));
}

QFuture<ConnectFound> connectLater(const QString& token)
{
    return Background::handedBack(accountQueue().run([token] {
        ConnectFound found {Engine::validateGitHubToken(token), std::nullopt};
        // Kept only once GitHub has accepted it: a rejected token leaves a stored one in place.
        if (found.account)
            found.storeError = Engine::storeGitHubToken(token);
        return found;
    }));
}

QFuture<std::optional<QString>> removeLater()
{
    return Background::handedBack(accountQueue().run([] { return Engine::removeGitHubToken(); }));
}

} // namespace

AccountStore::AccountStore(QObject* parent)
    : QObject(parent)
{
}

void AccountStore::checkGitHubConnection()
{
    if (githubChecking_)
        return;
    githubChecking_ = true;
    githubError_.reset();
    emit changed();
    runGitHubCheck(githubGeneration_);
}

void AccountStore::connectGitHub(const QString& token)
{
    const QString trimmed = token.trimmed();
    if (trimmed.isEmpty() || githubChecking_)
        return;
    githubChecking_ = true;
    githubError_.reset();
    emit changed();
    runGitHubConnect(trimmed, githubGeneration_);
}

void AccountStore::disconnectGitHub()
{
    githubGeneration_ += 1;
    assign(githubUsesToken_, false);
    runGitHubDisconnect();
}

// A disconnect made while the work ran: what it found belongs to the token just removed, so it
// is dropped, and the check the disconnect starts once the token is gone tells the truth.
bool AccountStore::githubResultIsStale(int generation)
{
    if (generation == githubGeneration_)
        return false;
    assign(githubChecking_, false);
    return true;
}

QCoro::Task<> AccountStore::runGitHubCheck(int generation)
{
    const FlowOwner owner(this);
    QFuture<CheckFound> checking = checkLater();
    const CheckFound found = co_await checking;
    if (owner.gone() || githubResultIsStale(generation))
        co_return;
    githubLogin_ = found.account ? std::optional(found.account->login) : std::nullopt;
    githubUsesToken_ = found.account.has_value() && found.tokenStored;
    githubChecking_ = false;
    emit changed();
}

QCoro::Task<> AccountStore::runGitHubConnect(QString token, int generation)
{
    const FlowOwner owner(this);
    QFuture<ConnectFound> connecting = connectLater(token);
    const ConnectFound found = co_await connecting;
    if (owner.gone() || githubResultIsStale(generation))
        co_return;
    if (!found.account) {
        githubError_ = QStringLiteral("That token didn't work \u2014 check it has the \"repo\" scope and try again.");
    } else if (found.storeError) {
        githubError_ = QStringLiteral("Couldn't keep the token in your ") + Platform::PlatformTerms::secretStore()
            + QStringLiteral(" \u2014 ") + *found.storeError;
    } else {
        githubLogin_ = found.account->login;
        githubUsesToken_ = true;
        ActivityLog::shared().add(QStringLiteral("\u2014 GitHub connected as ") + found.account->login
                                  + QStringLiteral(" \u2014"));
    }
    githubChecking_ = false;
    emit changed();
}

QCoro::Task<> AccountStore::runGitHubDisconnect()
{
    const FlowOwner owner(this);
    QFuture<std::optional<QString>> removing = removeLater();
    const std::optional<QString> failure = co_await removing;
    if (owner.gone())
        co_return;
    if (failure)
        ActivityLog::shared().add(QStringLiteral("[fail] couldn't remove the GitHub token from your ")
                                  + Platform::PlatformTerms::secretStore() + QStringLiteral(" \u2014 ") + *failure);
    else
        ActivityLog::shared().add(QStringLiteral("\u2014 GitHub token removed \u2014"));
    // A check started since then reads the token after this removal: its answer is fresh.
    if (!githubChecking_)
        checkGitHubConnection();
}
