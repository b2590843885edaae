#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Operations on the file system and on command-line tools that every part of the program
// uses. Each blocks its caller; none throws: outcomes are values and log lines.
namespace Engine {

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

// Starts /usr/bin/env with `arguments` (tool first; no shell), standard input from /dev/null
// and output and errors joined in one pipe; waits without a time limit. Status 127 with the
// start error as output when the tool cannot be started.
ToolOutput runBytes(const QStringList& arguments);
ToolResult run(const QStringList& arguments);

// The path as shown to the user: the home folder replaced by "~" wherever it stands as whole
// path components ("/home/al" never turns "/home/alice" into "~ice").
QString displayPath(const QString& path);

// Tests put a folder of fake tools before the search path; an empty path removes it.
void setToolFolderForTesting(const QString& folder);

} // namespace Engine
