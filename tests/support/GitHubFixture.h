#pragma once

#include "EventLoop.h"
#include "FakeHome.h"
#include "FakeHttpServer.h"
#include "engine/services/ServiceAddresses.h"

#include <QFile>
#include <QtConcurrent>

// A fake home with GitHub's REST API and web address on a local server, and a fake `gh`
// client whose answers each test sets. The GitHub operations block, so tests run them on
// another thread while the server answers on this one.
class GitHubFixture : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        ServiceAddresses::setGitHubAPIForTesting(server.url());
        ServiceAddresses::setGitHubWebForTesting(server.url());
        signInGh(std::nullopt);
    }

    // Runs `work` on another thread and spins the event loop until it is done.
    template <typename Work> auto offMain(Work work)
    {
        QFuture<decltype(work())> running = QtConcurrent::run(work);
        EXPECT_TRUE(runEventsUntil([&] { return running.isFinished(); }, 60000));
        return running.result();
    }

    // A `gh` client signed in with `account` (login and id as it prints them), or signed out.
    // It records its calls in gh.log; `repo create` ends with `createStatus` after printing
    // `createOutput`, and first pushes with git as the real one does when `ghPushesTo` named a
    // place. `api repos/...` answers what `ghRepoAnswer` set, nothing before.
    void signInGh(std::optional<std::pair<QString, QString>> account, int loginStatus = 0, int idStatus = 0,
                  int createStatus = 0, const QString& createOutput = QString())
    {
        const QString dir = toolsDir();
        writeText(dir + "/gh-login", account ? account->first : QString());
        writeText(dir + "/gh-id", account ? account->second : QString());
        writeText(dir + "/gh-create", createOutput);
        addTool("gh",
                QStringLiteral(R"sh(for a in "$@"; do printf '[%s]' "$a"; done >> '%1/gh.log'; echo >> '%1/gh.log'
case "$1 $2" in
  "auth status") exit %2 ;;
  "api user") case "$4" in
      .login) cat '%1/gh-login'; exit %3 ;;
      .id) cat '%1/gh-id'; exit %4 ;;
    esac ;;
  "api repos/"*) cat '%1/gh-repo' 2>/dev/null; exit "$(cat '%1/gh-repo-status' 2>/dev/null || echo 1)" ;;
  "repo create") if [ -e '%1/gh-push-to' ]; then
      while [ $# -gt 0 ] && [ "$1" != --source ]; do shift; done
      git -C "$2" push "$(cat '%1/gh-push-to')" HEAD || exit 1
    fi
    cat '%1/gh-create'; exit %5 ;;
esac
exit 1)sh")
                    .arg(dir)
                    .arg(account ? 0 : 1)
                    .arg(loginStatus)
                    .arg(idStatus)
                    .arg(createStatus));
    }

    // What the signed-in `gh` prints for `gh api repos/OWNER/NAME`, and its exit status (gh
    // prints GitHub's error answer too, and exits 1).
    void ghRepoAnswer(const QString& json, int status = 0)
    {
        writeText(toolsDir() + "/gh-repo", json);
        writeText(toolsDir() + "/gh-repo-status", QString::number(status));
    }
    // `gh repo create --push` pushes to `address` with git.
    void ghPushesTo(const QString& address) { writeText(toolsDir() + "/gh-push-to", address); }

    // The calls the fake `gh` received, each as "[argument][argument]...".
    QStringList ghCalls() { return readText(toolsDir() + "/gh.log").split('\n', Qt::SkipEmptyParts); }

    // GitHub's answer to GET /user for an accepted token.
    static FakeHttpServer::Answer user(const QByteArray& login = "octocat", const QByteArray& id = "583231")
    {
        return FakeHttpServer::Answer::with(200, "{\"login\": \"" + login + "\", \"id\": " + id + "}");
    }
    static FakeHttpServer::Answer rejected()
    {
        return FakeHttpServer::Answer::with(401, R"({"message": "Bad credentials", "status": "401"})");
    }

    static void writeText(const QString& file, const QString& text)
    {
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
        out.write(text.toUtf8());
    }
    static QString readText(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    }

    FakeHttpServer server;
};
