#pragma once

#include "engine/ai/AIProcessGroup.h"
#include "engine/ai/AIServer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Live samples of what the AI tools of the catalog are doing: the current user's processes,
// which of them belong to a tool or run an MCP server, their CPU use since the previous sample
// and their memory, folded into one row per tool and per MCP server, and the TCP ports that
// processes listen on. The sampler keeps the previous reading between samples and takes no
// locks: its owner runs one sample at a time, never on the main thread. The rules that turn a
// table of processes into rows are static and take the table, so they need no live process.
class AILiveSampler {
public:
    // One process of a reading.
    struct Proc {
        qint32 pid = 0;
        qint32 parent = 0;
        quint64 start = 0; // start time in whole seconds since 1970
        quint64 startTicks = 0; // start time in clock ticks after boot: with the id, one process
        QString path; // the executable
        QString name; // the executable's last path component
        qint64 memory = 0; // physical footprint in bytes; read only for processes counted in a row
        quint64 cpuTime = 0; // user and system time so far, in nanoseconds
        double cpu = 0; // percent of one core since the previous reading; 0 until measured
        std::optional<int> tool; // index into AICatalog::tools() of the tool it belongs to
        std::optional<QString> mcp; // the MCP server it runs

        bool operator==(const Proc&) const = default;
    };

    // For whom a process's CPU and memory are counted.
    struct Owner {
        enum class Kind { tool, mcp };
        Kind kind = Kind::tool;
        qint32 value = 0; // the tool's catalog index, or the id of the MCP server's root process

        static Owner tool(int index) { return {Kind::tool, index}; }
        static Owner mcp(qint32 root) { return {Kind::mcp, root}; }
        bool operator==(const Owner&) const = default;
    };

    // Process id to process. Its iteration order means nothing.
    using Table = QHash<qint32, Proc>;
    // Every process id of a table to its owner; none means the process is counted for nobody.
    using Owners = QHash<qint32, std::optional<Owner>>;

    // An MCP server's name as a command line reveals it, and whether the evidence is certain.
    struct McpName {
        QString name;
        bool certain = false;
        bool operator==(const McpName&) const = default;
    };

    // Nanoseconds on a clock that never goes back; CPU use is measured against it.
    using Clock = std::function<quint64()>;
    using Sleep = std::function<void(quint64 nanoseconds)>;
    // `lsof -F pcn` field text of the listening TCP sockets.
    using Listeners = std::function<QByteArray()>;
    // A process's arguments, the program as invoked first.
    using Arguments = std::function<QStringList(const Proc&)>;

    // By default the uptime clock, a real sleep and listeningFields(); tests drive their own.
    explicit AILiveSampler(Clock clock = nullptr, Sleep sleep = nullptr, Listeners listeners = nullptr);

    // One complete sample. CPU use is measured over at least 0.4 s: the first sample, and one
    // more than 10 s after the previous (whose figures would be an average over that whole
    // time), read the processes twice 0.4 s apart; one less than 0.4 s after the previous waits
    // for the rest (CPU time moves in steps of a clock tick, which over a short span reads as
    // tens of percent). Blocks for that time and for lsof.
    AILiveSample sample();

    // Whether a process of this name starts programs it is told to run (node, npx, python3.12...).
    static bool isLauncher(const QString& name);
    // A first argument holding blanks that is not a path (a title the process gave itself)
    // becomes its words, followed by the other arguments.
    static QStringList splitFirstArgument(QStringList arguments);
    // Marks which processes belong to a tool and which run an MCP server. Looks at launchers,
    // processes of a tool and processes with "mcp" in their name, parents before children
    // (by depth in the process tree, then id), so that a server whose evidence is uncertain is
    // found whenever its tool ancestor is, whatever order the ids came in.
    static void classify(Table& table, const Arguments& arguments);
    // Who each process is counted for: its tool; else the topmost process of the run of MCP
    // processes met first going up at most 32 processes before a tool process; else nobody.
    static Owners owners(const Table& table);

    // Path components that name nothing in particular ("index.js", "dist", "bin", ...).
    static const QSet<QString>& genericNames();
    // A readable name for a script, package or executable path.
    static QString shortName(const QString& path);
    // The MCP server that a process's name and arguments reveal, if any.
    static std::optional<McpName> mcpServer(const QString& name, const QStringList& arguments);
    // The nearest of at most 32 ancestors that belongs to a tool and runs no MCP server.
    static std::optional<Proc> toolAncestor(const Proc& process, const Table& table);
    // The rows: tools first, then MCP servers (copies started by the same tool merged), each
    // part by memory, largest first.
    static QList<AIProcessGroup> groups(const Table& table, const Owners& owners);

    // The listening TCP sockets as `lsof -nP -iTCP -sTCP:LISTEN -F pcn` prints them: made from
    // the kernel's socket tables, or printed by lsof when those tables cannot be opened.
    static QByteArray listeningFields();
    // The listening ports of that text, each process and port once with its widest bind,
    // labelled by the process's owner or else by the port; AI ones first, then by port and id.
    static QList<AIServer> servers(QByteArrayView fields, const Table& table, const Owners& owners);

private:
    struct Reading {
        quint64 startTicks = 0;
        quint64 cpuTime = 0;
    };
    struct CommandLine {
        quint64 startTicks = 0;
        QStringList list;
    };

    Table readProcesses();
    void remember(const Table& table, quint64 clock);
    QStringList commandLine(const Proc& process);

    Clock clock_;
    Sleep sleep_;
    Listeners listeners_;
    QHash<qint32, Reading> previous_; // the last reading, as the base of the next
    quint64 previousClock_ = 0; // when it was taken
    QHash<qint32, CommandLine> arguments_; // valid while the process with that id has that start
    // The catalog tool of each executable of the last reading: matching a path against every
    // tool's names, hints and bundles costs more than reading the process.
    QHash<QString, std::optional<int>> tools_;
    std::optional<qint64> bootSeconds_; // read once
};
