// Tries the GitHub connection and the backup push outside the window:
//   backup_probe [--token-stdin] account     "LOGIN ID token", "LOGIN ID gh" or "none"
//   backup_probe [--token-stdin] push DIR    the push's lines; exit status 0 when it went through
//   backup_probe archive DIR DEST            zips DIR into DEST's backup folder; its line, 0 when written
//   backup_probe probe DEST                  "ok" (0) when DEST's backup folder can be written, else why (1)
// The token comes from the keyring, or with --token-stdin from the first line of standard input
// (an empty line: no token), kept in memory only.
#include "engine/projects/Archive.h"
#include "engine/projects/GitHubAuth.h"
#include "engine/projects/ProjectActions.h"
#include "platform/FileStamp.h"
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
                 "       backup_probe [--token-stdin] push DIR\n"
                 "       backup_probe archive DIR DEST\n"
                 "       backup_probe probe DEST\n",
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
    for (const QString& line : linesOf(result.outcomes))
        printLine(line);
    return result.ok ? 0 : 1;
}

CloudDestination destinationAt(const QString& folder)
{
    const QFileInfo info(folder);
    return {info.fileName(), info.absoluteFilePath()};
}

int archive(const QString& folder, const QString& destination)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return usage("DIR must be a folder");
    ProjectInfo project;
    project.path = info.absoluteFilePath();
    project.name = info.fileName();
    // The folder as it is now stands for the one a scan would have measured.
    project.stamp = Platform::fileStamp(project.path);
    const ArchiveResult result = Engine::archiveProject(project, destinationAt(destination));
    for (const QString& line : linesOf(result.outcomes))
        printLine(line);
    return result.zipPath ? 0 : 1;
}

int probe(const QString& destination)
{
    const std::optional<QString> failure = Engine::probeDestination(destinationAt(destination));
    printLine(failure.value_or(QStringLiteral("ok")));
    return failure ? 1 : 0;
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
    if (arguments.size() == 3 && arguments.first() == QLatin1String("archive"))
        return archive(arguments.at(1), arguments.at(2));
    if (arguments.size() == 2 && arguments.first() == QLatin1String("probe"))
        return probe(arguments.at(1));
    return usage("unknown command");
}
