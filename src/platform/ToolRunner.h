#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// Starting command-line tools: always from one fixed search path, never through a shell.
// Each run blocks its caller until the tool ends.
namespace Platform {

// The search path every tool is looked up in, whatever the program's own PATH is.
inline constexpr const char* toolSearchPath = "/opt/homebrew/bin:/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin";

struct ToolOutput {
    int status = 0;
    QByteArray bytes; // standard output and error as the tool wrote them
};

struct ToolResult {
    int status = 0;
    QString output; // empty when the tool's output is not valid UTF-8
};

// What one run may change from the usual: a text written to the tool's standard input (which is
// then closed), environment variables set or taken out for that run alone, and the folder it
// starts in. A secret handed over this way stays out of the argument list, which every user of
// the machine can read.
struct RunOptions {
    std::optional<QByteArray> input; // without it the tool reads /dev/null
    QList<std::pair<QString, QString>> environment;
    QStringList unsetEnvironment; // names the tool must not see, even from the program's own
    QString workingFolder; // empty: the program's own
};

// Starts the tool found on the search path with `arguments` (tool first; no shell), standard
// input from /dev/null and output and errors joined in one pipe; waits without a time limit.
// Status 127 with the start error as output when the tool cannot be started.
ToolOutput runToolBytes(const QStringList& arguments, const RunOptions& options = {});
ToolResult runTool(const QStringList& arguments, const RunOptions& options = {});
// The same, but only standard output is kept: for tools whose output is parsed record by
// record, where a message written in between could split a record.
ToolOutput runToolStandardOutput(const QStringList& arguments, const RunOptions& options = {});

// Tests put a folder of fake tools before the search path; an empty path removes it.
void setToolFolderForTesting(const QString& folder);

} // namespace Platform
