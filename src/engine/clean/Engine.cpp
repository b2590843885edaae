#include "engine/clean/Engine.h"

#include "platform/Home.h"

#include <QMutex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringDecoder>

namespace Engine {

namespace {

QMutex toolFolderLock;
QString toolFolder;

QString searchPath()
{
    QMutexLocker locker(&toolFolderLock);
    const QString fixed = QString::fromLatin1(toolSearchPath);
    return toolFolder.isEmpty() ? fixed : toolFolder + QLatin1Char(':') + fixed;
}

ToolOutput start(const QStringList& arguments, bool joinErrors)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), searchPath());
    process.setProcessEnvironment(environment);
    if (joinErrors)
        process.setProcessChannelMode(QProcess::MergedChannels);
    else
        process.setStandardErrorFile(QProcess::nullDevice());
    // A GUI has no terminal: a tool that asks a question must see end of input, not hang.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral("/usr/bin/env"), arguments);
    if (!process.waitForStarted(-1))
        return {127, process.errorString().toUtf8()};
    QByteArray output;
    while (process.waitForReadyRead(-1))
        output += process.readAll();
    process.waitForFinished(-1);
    output += process.readAll();
    // A tool killed by a signal has no exit code; it must still read as a failure.
    const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {status, output};
}

} // namespace

QString displayPath(const QString& path)
{
    QString home = Platform::homeFolder();
    while (home.size() > 1 && home.endsWith(QLatin1Char('/')))
        home.chop(1);
    if (home.isEmpty() || home == QLatin1String("/"))
        return path;
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = path.indexOf(home, from);
        if (at < 0)
            break;
        const qsizetype end = at + home.size();
        const bool boundary = end == path.size() || path.at(end) == QLatin1Char('/');
        result += path.mid(from, at - from);
        result += boundary ? QStringLiteral("~") : home;
        from = end;
    }
    return result + path.mid(from);
}

void setToolFolderForTesting(const QString& folder)
{
    QMutexLocker locker(&toolFolderLock);
    toolFolder = folder;
}

ToolOutput runBytes(const QStringList& arguments)
{
    return start(arguments, true);
}

ToolOutput runStandardOutput(const QStringList& arguments)
{
    return start(arguments, false);
}

ToolResult run(const QStringList& arguments)
{
    ToolOutput raw = runBytes(arguments);
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(raw.bytes);
    if (decoder.hasError())
        text.clear();
    return {raw.status, text};
}

} // namespace Engine
