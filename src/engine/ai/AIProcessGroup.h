#pragma once

#include "engine/ai/AIServer.h"

#include <QList>
#include <QString>

#include <optional>

// One row of the running AI processes: a tool of the catalog with all its processes, or one MCP
// server with all its running copies.
struct AIProcessGroup {
    enum class Role { tool, mcp };

    QString id; // "tool:" and the tool's id, or "mcp:" and the server's name, "|" and its tool's id
    Role role = Role::tool;
    std::optional<QString> toolID; // the tool; for an MCP server the tool that started it, if any
    QString title; // the tool's name, or the server's
    QString detail; // the row's second line
    int count = 0; // a tool's processes, or a server's running copies
    double cpu = 0; // summed over the processes, in percent of one core
    qint64 memory = 0; // summed physical footprint, in bytes

    bool operator==(const AIProcessGroup&) const = default;
};

// One live sample of what the AI tools are doing.
struct AILiveSample {
    QList<AIProcessGroup> groups; // tools first, then MCP servers, each by memory
    QList<AIServer> servers; // listening TCP ports, those of AI first
    qint64 memory = 0; // sum over the groups
    double cpu = 0; // sum over the groups

    bool operator==(const AILiveSample&) const = default;
};
