// Tries the GitHub connection and the backup push outside the window:
//   backup_probe [--token-stdin] account     "LOGIN ID token", "LOGIN ID gh" or "none"
//   backup_probe [--token-stdin] push DIR    the push's lines; exit status 0 when it went through
// The token comes from the keyring, or with --token-stdin from the first line of standard input
// (an empty line: no token), kept in memory only.
#include "engine/projects/GitHubAuth.h"
#include "engine/projects/ProjectActions.h"
#include "platform/SecretStore.h"
#include "support/MemorySecretStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

int usage(const char* problem)
{
    std::fprintf(stderr,
                 "backup_probe: %s\n"
                 "usage: backup_probe [--token-stdin] account\n"
                 "       backup_probe [--token-stdin] push DIR\n",
                 problem);
    return 2;
}

void printLine(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

void useTokenFromStandardInput()
{
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    Platform::setSecretStoreForTesting(std::make_shared<MemorySecretStore>());
    if (!line.empty())
        Engine::storeGitHubToken(QString::fromStdString(line));
}

int account()
{
    const std::optional<QString> token = Engine::githubToken();
    if (token) {
        if (const std::optional<GitHubAccount> found = Engine::validateGitHubToken(*token)) {
            printLine(found->login + QLatin1Char(' ') + found->userID + QStringLiteral(" token"));
            return 0;
        }
    }
    if (const std::optional<GitHubAccount> found = Engine::githubCLIAccount()) {
        printLine(found->login + QLatin1Char(' ') + found->userID + QStringLiteral(" gh"));
        return 0;
    }
    printLine(QStringLiteral("none"));
    return 0;
}

int push(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return usage("DIR must be a folder");
    ProjectInfo project;
    project.path = info.absoluteFilePath();
    project.name = info.fileName();
    const PushResult result = Engine::pushProjectToGitHub(project);
    for (const QString& line : result.log)
        printLine(line);
    return result.ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("--token-stdin")) {
        arguments.removeFirst();
        useTokenFromStandardInput();
    }
    if (arguments == QStringList {QStringLiteral("account")})
        return account();
    if (arguments.size() == 2 && arguments.first() == QLatin1String("push"))
        return push(arguments.at(1));
    return usage("unknown command");
}
