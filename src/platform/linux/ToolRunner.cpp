#include "platform/ToolRunner.h"

#include <QMutex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringDecoder>

namespace Platform {

namespace {

QMutex toolFolderLock;
QString toolFolder;

QString searchPath()
{
    QMutexLocker locker(&toolFolderLock);
    const QString fixed = QString::fromLatin1(toolSearchPath);
    return toolFolder.isEmpty() ? fixed : toolFolder + QLatin1Char(':') + fixed;
}

// The tool's file on the search path, or the name itself when it holds a "/". Found here
// rather than by a `/usr/bin/env` in front: where starting a process costs milliseconds, a
// second start for each tool doubled that cost in scans that run hundreds of them.
QString executableOf(const QString& name)
{
    if (name.contains(QLatin1Char('/')))
        return name;
    return QStandardPaths::findExecutable(name, searchPath().split(QLatin1Char(':'), Qt::SkipEmptyParts));
}

ToolOutput start(const QStringList& arguments, bool joinErrors, const RunOptions& options = {})
{
    const QString program = arguments.isEmpty() ? QString() : executableOf(arguments.first());
    if (program.isEmpty()) {
        const QString name = arguments.isEmpty() ? QString() : arguments.first();
        return {127, joinErrors ? (name + QStringLiteral(": No such file or directory\n")).toUtf8() : QByteArray()};
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : options.unsetEnvironment)
        environment.remove(name);
    for (const auto& [name, value] : options.environment)
        environment.insert(name, value);
    environment.insert(QStringLiteral("PATH"), searchPath());
    process.setProcessEnvironment(environment);
    if (!options.workingFolder.isEmpty())
        process.setWorkingDirectory(options.workingFolder);
    if (joinErrors)
        process.setProcessChannelMode(QProcess::MergedChannels);
    else
        process.setStandardErrorFile(QProcess::nullDevice());
    // A GUI has no terminal: a tool that asks a question must see end of input, not hang.
    if (!options.input)
        process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments.mid(1));
    if (!process.waitForStarted(-1))
        return {127, process.errorString().toUtf8()};
    if (options.input) {
        // Written while the output is read below, so a tool that answers before it has read
        // everything cannot stall either side.
        process.write(*options.input);
        process.closeWriteChannel();
    }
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

void setToolFolderForTesting(const QString& folder)
{
    QMutexLocker locker(&toolFolderLock);
    toolFolder = folder;
}

ToolOutput runToolBytes(const QStringList& arguments, const RunOptions& options)
{
    return start(arguments, true, options);
}

ToolOutput runToolStandardOutput(const QStringList& arguments, const RunOptions& options)
{
    return start(arguments, false, options);
}

ToolResult runTool(const QStringList& arguments, const RunOptions& options)
{
    ToolOutput raw = runToolBytes(arguments, options);
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(raw.bytes);
    if (decoder.hasError())
        text.clear();
    return {raw.status, text};
}

} // namespace Platform
