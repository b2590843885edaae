#pragma once

#include "engine/projects/GitHubAuth.h"
#include "engine/projects/ProjectActions.h"
#include "support/GitHubFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>

inline const QString kToken = QStringLiteral("ghp_BackupToken42");

// Git hosting for tests: `git http-backend` over the bare repositories in `root`, behind a local
// server, asking for Basic authentication as GitHub does and taking only `x-access-token` with
// the token.
inline FakeHttpServer::Answer gitHosting(const FakeHttpServer::Request& request, const QString& root)
{
    const QByteArray accepted = "Basic " + QByteArray("x-access-token:" + kToken.toUtf8()).toBase64();
    if (request.headers.value("authorization") != accepted) {
        FakeHttpServer::Answer refused = FakeHttpServer::Answer::with(401, "Authentication required\n");
        refused.headers.append(std::pair<QByteArray, QByteArray>("WWW-Authenticate", "Basic realm=\"git\""));
        return refused;
    }
    const qsizetype query = request.path.indexOf('?');
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("GIT_PROJECT_ROOT", root);
    environment.insert("GIT_HTTP_EXPORT_ALL", "1");
    environment.insert("REMOTE_USER", "x-access-token");
    environment.insert("REMOTE_ADDR", "127.0.0.1");
    environment.insert("REQUEST_METHOD", QString::fromLatin1(request.method));
    environment.insert("PATH_INFO", QString::fromUtf8(query < 0 ? request.path : request.path.left(query)));
    environment.insert("QUERY_STRING", query < 0 ? QString() : QString::fromUtf8(request.path.mid(query + 1)));
    environment.insert("CONTENT_TYPE", QString::fromLatin1(request.headers.value("content-type")));
    environment.insert("CONTENT_LENGTH", QString::number(request.body.size()));
    QProcess backend;
    backend.setProcessEnvironment(environment);
    backend.start("git", {"http-backend"});
    backend.write(request.body);
    backend.closeWriteChannel();
    backend.waitForFinished(30000);
    const QByteArray output = backend.readAllStandardOutput();
    const qsizetype split = output.indexOf("\r\n\r\n");
    FakeHttpServer::Answer answer = FakeHttpServer::Answer::with(200, output.mid(split + 4));
    for (const QByteArray& line : output.left(split).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name.compare("Status", Qt::CaseInsensitive) == 0)
            answer.status = value.left(3).toInt();
        else if (colon > 0)
            answer.headers.append(std::pair(name, value));
    }
    return answer;
}

// Backups pushed with real git from a fake home. GitHub is a local server: its REST API answers
// as scripted, its git hosting is `git http-backend`. A `git` in front of the real one records
// every run: its arguments, whether the token was in its environment and whether git may prompt.
class ProjectPush : public GitHubFixture {
protected:
    void SetUp() override
    {
        GitHubFixture::SetUp();
        hosted_ = makeDir("../hosted");
        addTool("git",
                QStringLiteral(R"sh({ for a in "$@"; do printf '[%s]' "$a"; done
  printf ' token=%s prompt=%s\n' "${BRIMWICK_GIT_TOKEN:+set}" "${GIT_TERMINAL_PROMPT-unset}"; } >> '%1/git.log'
case " $* " in
  *" push "*) if [ -e '%1/fake-push' ]; then
      cat '%1/fake-push'; printf 'for %s\n' "$BRIMWICK_GIT_TOKEN"; exit "$(cat '%1/fake-push-status')"
    fi ;;
esac
exec /usr/bin/git "$@")sh")
                    .arg(toolsDir()));
        server.setHandler([this](const FakeHttpServer::Request& request) { return answer(request); });
    }

    // The REST calls of a repository's creation, then git hosting.
    FakeHttpServer::Answer answer(const FakeHttpServer::Request& request)
    {
        if (request.path == "/user")
            return request.headers.value("authorization") == "Bearer " + kToken.toUtf8() ? user() : rejected();
        if (request.path == "/user/repos")
            return FakeHttpServer::Answer::with(201, R"({"id": 7, "private": true})");
        if (request.path.startsWith("/repos/"))
            return repoAnswer_;
        if (!redirectTo_.isEmpty())
            return redirect(request);
        return gitHosting(request, hosted_);
    }

    FakeHttpServer::Answer redirect(const FakeHttpServer::Request& request)
    {
        FakeHttpServer::Answer moved = FakeHttpServer::Answer::with(302);
        moved.headers.append(std::pair<QByteArray, QByteArray>("Location", redirectTo_.toUtf8() + request.path));
        return moved;
    }

    // A bare repository on the server, as GitHub makes one when it creates a repository.
    QString host(const QString& repo)
    {
        const QString bare = hosted_ + "/" + repo;
        EXPECT_EQ(QProcess::execute("/usr/bin/git", {"init", "-q", "--bare", bare}), 0);
        return bare;
    }

    QString project(const QString& name)
    {
        const QString folder = makeDir(name);
        makeFile(name + "/package.json", QByteArray("{\"name\": \"app\"}\n"));
        makeFile(name + "/src/index.js", QByteArray("console.log('hi')\n"));
        return folder;
    }

    // A project that is a repository already, its `origin` at `address`.
    QString projectWithOrigin(const QString& name, const QString& address)
    {
        const QString folder = project(name);
        EXPECT_EQ(gitIn(folder, {"init", "-q"}), 0);
        EXPECT_EQ(gitIn(folder, {"remote", "add", "origin", address}), 0);
        return folder;
    }

    // A repository of its own at `relative` in the home, holding `code.c`, with one commit when
    // `committed`.
    QString innerRepository(const QString& relative, bool committed)
    {
        const QString folder = QFileInfo(makeFile(relative + "/code.c", QByteArray("int main;\n"))).path();
        EXPECT_EQ(gitIn(folder, {"init", "-q"}), 0);
        if (committed) {
            EXPECT_EQ(gitIn(folder, {"add", "code.c"}), 0);
            EXPECT_EQ(gitIn(folder, {"-c", "user.name=t", "-c", "user.email=t@example.com", "commit", "-qm", "c"}), 0);
        }
        return folder;
    }

    // Real git in `folder`.
    static int gitIn(const QString& folder, const QStringList& arguments)
    {
        return QProcess::execute("/usr/bin/git", QStringList {"-C", folder} + arguments);
    }

    // A program at `file` that, when anything starts it, leaves its environment in `mark` in the
    // tools folder and fails.
    QString recorder(const QString& file, const QString& mark)
    {
        QDir().mkpath(QFileInfo(file).path());
        writeText(file, QStringLiteral("#!/bin/sh\nenv > '%1/%2'\nexit 1\n").arg(toolsDir(), mark));
        QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file;
    }
    bool ran(const QString& mark) { return QFile::exists(toolsDir() + "/" + mark); }

    PushResult push(const QString& folder)
    {
        const ProjectInfo info {folder, QFileInfo(folder).fileName(), 0, {}};
        return offMain([info] { return Engine::pushProjectToGitHub(info); });
    }

    // What real git says about a repository.
    static QString gitOutput(const QStringList& arguments)
    {
        QProcess git;
        git.start("/usr/bin/git", arguments);
        git.waitForFinished(30000);
        return QString::fromUtf8(git.readAllStandardOutput()).trimmed();
    }

    QStringList gitRuns() { return readText(toolsDir() + "/git.log").split('\n', Qt::SkipEmptyParts); }

    // Credential helpers of the user's own, for every address and for the server's: each leaves
    // a mark when it is asked.
    void userHelpers()
    {
        makeFile(".gitconfig",
                 QStringLiteral("[credential]\n"
                                "\thelper = \"!f() { touch '%1/generic-helper-asked'; }; f\"\n"
                                "[credential \"%2\"]\n"
                                "\thelper = \"!f() { touch '%1/url-helper-asked'; echo username=someone; "
                                "echo password=theirs; }; f\"\n")
                     .arg(toolsDir(), server.url())
                     .toUtf8());
    }

    bool anyFileHolds(const QString& folder, const QByteArray& text)
    {
        QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
                return true;
        }
        return false;
    }

    QString hosted_;
    QString redirectTo_;
    // GitHub's answer about an existing repository: private, and the account may push to it.
    FakeHttpServer::Answer repoAnswer_
        = FakeHttpServer::Answer::with(200, R"({"id": 7, "private": true, "permissions": {"push": true}})");
};

