/*
 * Turns the field text of listening sockets into one labelled entry per process and port. servers
 * walks the lines once and carries the process id and command from "p" and "c" lines to the "n"
 * lines after them, so the order of the lines matters. decimal and bindOf read the two halves of
 * an address. Entries gather in a hash under their id and are sorted at the end.
 */
#include "engine/ai/AIProcesses.h"

#include "engine/ai/AICatalog.h"
#include "engine/clean/Engine.h"
#include "platform/ListeningSockets.h"

#include <algorithm>
#include <limits>

namespace {

// A whole decimal number within `limit`, with a leading "-" when `negative` is allowed.
std::optional<qint64> decimal(QByteArrayView text, qint64 limit, bool negative)
{
    const bool minus = negative && text.startsWith('-');
    if (minus)
        text = text.sliced(1);
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Checking after each digit keeps the value far from overflow however long the text is:
        // 65536 fails against 65535 at its last digit.
        if (value > limit)
            return std::nullopt;
    }
    return minus ? -value : value;
}

AIServer::Bind bindOf(QByteArrayView host)
{
    if (host == "*")
        return AIServer::Bind::all;
    if (host == "[::1]" || host == "localhost" || host.startsWith("127."))
        return AIServer::Bind::local;
    return AIServer::Bind::network;
}

} // namespace

QByteArray AILiveSampler::listeningFields()
{
    // The kernel's tables give the same records as lsof at a fraction of its cost (lsof looks
    // at every descriptor of every process); lsof stays for a system without them.
    if (std::optional<QByteArray> fields = Platform::listeningTcpFields())
        return *std::move(fields);
    // Standard output only: a warning written in between could split a record.
    return Platform::runToolStandardOutput({"lsof", "-nP", "-iTCP", "-sTCP:LISTEN", "-F", "pcn"}).bytes;
}

QList<AIServer> AILiveSampler::servers(QByteArrayView fields, const Table& table, const Owners& owners)
{
    const QList<AITool>& catalog = AICatalog::tools();
    QHash<QString, AIServer> filed;
    qint32 pid = 0;
    QString command;
    for (qsizetype start = 0; start < fields.size();) {
        qsizetype end = fields.indexOf('\n', start);
        // The last line may lack its newline and then runs to the end of the text.
        if (end < 0)
            end = fields.size();
        const QByteArrayView line = fields.sliced(start, end - start);
        start = end + 1;
        if (line.isEmpty())
            continue;
        const QByteArrayView value = line.sliced(1);
        if (line[0] == 'p') {
            // An unreadable id becomes 0, which makes the "n" lines below it be skipped instead of
            // credited to the previous process.
            pid = qint32(decimal(value, std::numeric_limits<qint32>::max(), true).value_or(0));
            continue;
        }
        if (line[0] == 'c') {
            command = QString::fromUtf8(value);
            continue;
        }
        if (line[0] != 'n' || pid <= 0)
            continue;
        // The last colon is the one before the port, since an IPv6 host has its own: "[::1]:8080"
        // splits into "[::1]" and 8080. A port that is not a number drops the line.
        const qsizetype colon = value.lastIndexOf(':');
        const std::optional<qint64> port = colon < 0 ? std::nullopt : decimal(value.sliced(colon + 1), 65535, false);
        if (!port)
            continue;

        AIServer server;
        server.port = int(*port);
        server.pid = pid;
        server.bind = bindOf(value.first(colon));
        // The port gives only a first guess; a known owner of the process replaces it below.
        if (const std::optional<QString> owner = AICatalog::owner(server.port))
            server.label = *owner + QLatin1String(" default port");
        if (const std::optional<Owner> owner = owners.value(pid)) {
            if (owner->kind == Owner::Kind::mcp)
                server.label = QStringLiteral("MCP server");
            else if (owner->value >= 0 && owner->value < catalog.size())
                server.label = catalog[owner->value].name;
        }
        const auto process = table.constFind(pid);
        server.process = process != table.constEnd() ? process->name : command;
        server.isAI = !server.label.isEmpty();
        const auto known = filed.constFind(server.id());
        if (known == filed.constEnd() || known->bind < server.bind)
            filed.insert(server.id(), server);
    }

    QList<AIServer> result = filed.values();
    std::sort(result.begin(), result.end(), [](const AIServer& a, const AIServer& b) {
        if (a.isAI != b.isAI)
            return a.isAI;
        return a.port != b.port ? a.port < b.port : a.pid < b.pid;
    });
    return result;
}
