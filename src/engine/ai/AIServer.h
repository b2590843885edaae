#pragma once

#include <QString>

// One TCP port on which a process of this computer listens, with what it belongs to.
struct AIServer {
    // Which interfaces the socket listens on, narrowest first.
    enum class Bind {
        local = 0, // the loopback interface only
        network = 1, // one address of the machine
        all = 2, // every interface
    };

    int port = 0;
    qint32 pid = 0;
    QString process; // the listening process's name
    QString label; // the AI tool, MCP server or well-known program it belongs to; empty when unknown
    bool isAI = false; // exactly when `label` is not empty
    Bind bind = Bind::local;

    // The process id, ":" and the port: one row per process and port.
    QString id() const { return QString::number(pid) + QLatin1Char(':') + QString::number(port); }

    bool operator==(const AIServer&) const = default;
};
