#pragma once

#include "stores/Publishes.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

// The GitHub account backups are made with: who it is, whether it comes from a stored token, and
// the check, connect and disconnect that change it. Lives on the main thread; `changed()` follows
// every assignment of a field.
class AccountStore : public QObject, public Publishes<AccountStore> {
    Q_OBJECT
public:
    explicit AccountStore(QObject* parent = nullptr);

    const std::optional<QString>& githubLogin() const { return githubLogin_; }
    bool githubUsesToken() const { return githubUsesToken_; }
    bool githubChecking() const { return githubChecking_; }
    const std::optional<QString>& githubError() const { return githubError_; }

    // Each returns at once; the members follow when the work is done. A check refreshes
    // `githubLogin` and `githubUsesToken`; a connect takes a pasted token, which is kept only once
    // GitHub has accepted it; a disconnect forgets the stored token, drops what a check still
    // running would report, and checks again.
    void checkGitHubConnection();
    void connectGitHub(const QString& token);
    void disconnectGitHub();

signals:
    void changed();

private:
    QCoro::Task<> runGitHubCheck(int generation);
    QCoro::Task<> runGitHubConnect(QString token, int generation);
    QCoro::Task<> runGitHubDisconnect();
    bool githubResultIsStale(int generation);

    std::optional<QString> githubLogin_;
    bool githubUsesToken_ = false;
    bool githubChecking_ = false;
    std::optional<QString> githubError_;
    int githubGeneration_ = 0; // raised by every disconnect: older results are stale
};
