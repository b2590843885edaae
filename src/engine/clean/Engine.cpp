#include "engine/clean/Engine.h"

#include "platform/Home.h"

#include <QMutex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>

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

// Control characters (and the line and paragraph separators) as visible escapes: a name
// holding a line feed must not start a new line in the log or a row.
QString escapedControls(const QString& text)
{
    const auto needsEscape = [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph;
    };
    if (std::none_of(text.begin(), text.end(), needsEscape))
        return text;
    QString shown;
    shown.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (!needsEscape(c))
            shown += c;
        else if (c == QLatin1Char('\n'))
            shown += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            shown += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            shown += QStringLiteral("\\r");
        else if (c.unicode() < 0x100)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return shown;
}

} // namespace

QString displayPath(const QString& path)
{
    QString home = Platform::homeFolder();
    while (home.size() > 1 && home.endsWith(QLatin1Char('/')))
        home.chop(1);
    const bool leadingHome = !home.isEmpty() && home != QLatin1String("/") && path.startsWith(home)
        && (path.size() == home.size() || path.at(home.size()) == QLatin1Char('/'));
    return escapedControls(leadingHome ? QStringLiteral("~") + path.mid(home.size()) : path);
}

void setToolFolderForTesting(const QString& folder)
{
    QMutexLocker locker(&toolFolderLock);
    toolFolder = folder;
}

ToolOutput runBytes(const QStringList& arguments, const RunOptions& options)
{
    return start(arguments, true, options);
}

ToolOutput runStandardOutput(const QStringList& arguments)
{
    return start(arguments, false);
}

ToolResult run(const QStringList& arguments, const RunOptions& options)
{
    ToolOutput raw = runBytes(arguments, options);
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(raw.bytes);
    if (decoder.hasError())
        text.clear();
    return {raw.status, text};
}

} // namespace Engine
