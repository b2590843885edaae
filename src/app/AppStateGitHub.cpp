#include "app/AppState.h"

#include "engine/common/ActivityLog.h"
#include "engine/projects/GitHubAuth.h"
#include "platform/PlatformTerms.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent>

namespace {

// One worker for every step that touches the stored token or asks GitHub who it belongs to. In
// this order a disconnect's removal comes after the store of a connect made before it, and a
// check started after a disconnect reads the token only once it is gone.
QThreadPool& accountWorker()
{
    static QThreadPool* worker = [] {
        auto* created = new QThreadPool;
        created->setMaxThreadCount(1);
        return created;
    }();
    return *worker;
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
    return QtConcurrent::run(&accountWorker(), [] {
        const std::optional<QString> token = Engine::githubToken();
        return CheckFound {token.has_value(), Engine::githubAccount(token)};
    });
}

QFuture<ConnectFound> connectLater(const QString& token)
{
    return QtConcurrent::run(&accountWorker(), [token] {
        ConnectFound found {Engine::validateGitHubToken(token), std::nullopt};
        // Kept only once GitHub has accepted it: a rejected token leaves a stored one in place.
        if (found.account)
            found.storeError = Engine::storeGitHubToken(token);
        return found;
    });
}

QFuture<std::optional<QString>> removeLater()
{
    return QtConcurrent::run(&accountWorker(), [] { return Engine::removeGitHubToken(); });
}

} // namespace

void AppState::checkGitHubConnection()
{
    if (githubChecking_)
        return;
    githubChecking_ = true;
    githubError_.reset();
    emit changed();
    runGitHubCheck(githubGeneration_);
}

void AppState::connectGitHub(const QString& token)
{
    const QString trimmed = token.trimmed();
    if (trimmed.isEmpty() || githubChecking_)
        return;
    githubChecking_ = true;
    githubError_.reset();
    emit changed();
    runGitHubConnect(trimmed, githubGeneration_);
}

void AppState::disconnectGitHub()
{
    githubGeneration_ += 1;
    assign(githubUsesToken_, false);
    runGitHubDisconnect();
}

// A disconnect made while the work ran: what it found belongs to the token just removed, so it
// is dropped, and the check the disconnect starts once the token is gone tells the truth.
bool AppState::githubResultIsStale(int generation)
{
    if (generation == githubGeneration_)
        return false;
    assign(githubChecking_, false);
    return true;
}

QCoro::Task<> AppState::runGitHubCheck(int generation)
{
    const QPointer<AppState> self(this);
    QFuture<CheckFound> checking = checkLater();
    const CheckFound found = co_await checking;
    if (!self || githubResultIsStale(generation))
        co_return;
    githubLogin_ = found.account ? std::optional(found.account->login) : std::nullopt;
    githubUsesToken_ = found.account.has_value() && found.tokenStored;
    githubChecking_ = false;
    emit changed();
}

QCoro::Task<> AppState::runGitHubConnect(QString token, int generation)
{
    const QPointer<AppState> self(this);
    QFuture<ConnectFound> connecting = connectLater(token);
    const ConnectFound found = co_await connecting;
    if (!self || githubResultIsStale(generation))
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

QCoro::Task<> AppState::runGitHubDisconnect()
{
    const QPointer<AppState> self(this);
    QFuture<std::optional<QString>> removing = removeLater();
    const std::optional<QString> failure = co_await removing;
    if (!self)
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
