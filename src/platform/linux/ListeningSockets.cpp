#include "platform/ListeningSockets.h"
#include "platform/ProcessReader.h"
#include "platform/linux/SystemFiles.h"
#include "platform/linux/TextFields.h"

#include <QHash>

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>

namespace Platform {

namespace {

// The socket tables list every connection too; a busy server's run to megabytes.
constexpr qsizetype tableLimit = 256 * 1024 * 1024;

// The state column of a listening socket.
constexpr QByteArrayView listenState = "0A";

// Eight digits at most keep the value within 32 bits. "1F90" gives 8080; an empty text or a
// character that is no hex digit gives no value.
std::optional<quint32> hexWord(QByteArrayView hex)
{
    if (hex.isEmpty() || hex.size() > 8)
        return std::nullopt;
    quint32 value = 0;
    for (const char c : hex) {
        const int digit = c >= '0' && c <= '9' ? c - '0'
            : c >= 'A' && c <= 'F'             ? c - 'A' + 10
            : c >= 'a' && c <= 'f'             ? c - 'a' + 10
                                               : -1;
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | quint32(digit);
    }
    return value;
}

// The address column's bytes: the kernel prints each 32-bit word of the address, which is in
// network order in memory, as a number in the machine's own order.
std::optional<QByteArray> addressBytes(QByteArrayView hex)
{
    // Eight digits are one word, an IPv4 address; 32 digits are the four words of an IPv6 address.
    if (hex.size() != 8 && hex.size() != 32)
        return std::nullopt;
    QByteArray bytes;
    for (qsizetype at = 0; at < hex.size(); at += 8) {
        const std::optional<quint32> word = hexWord(hex.sliced(at, 8));
        if (!word)
            return std::nullopt;
        // Copying the word's memory undoes the kernel's printing. On a little-endian machine
        // "0100007F" is stored as the bytes 7F 00 00 01, which is 127.0.0.1.
        bytes.append(reinterpret_cast<const char*>(&*word), 4);
    }
    return bytes;
}

// An address of zeros, meaning every local address, is shown as "*" for both families. An IPv4
// address mapped into IPv6 is shown in its IPv4 form, and other IPv6 addresses get brackets so
// that the colon before the port stands apart.
QByteArray hostText(const QByteArray& bytes)
{
    // The length is given because the prefix starts with NUL bytes, at which a plain C string
    // would end.
    static const QByteArray mappedPrefix("\0\0\0\0\0\0\0\0\0\0\xff\xff", 12);
    const QByteArray v4 = bytes.size() == 4 ? bytes : bytes.startsWith(mappedPrefix) ? bytes.sliced(12) : QByteArray();
    const QByteArray& shown = v4.isEmpty() ? bytes : v4;
    if (std::all_of(shown.begin(), shown.end(), [](char c) { return c == 0; }))
        return "*";
    char text[INET6_ADDRSTRLEN] = {};
    if (!v4.isEmpty()) {
        inet_ntop(AF_INET, v4.constData(), text, sizeof text);
        return text;
    }
    inet_ntop(AF_INET6, bytes.constData(), text, sizeof text);
    return '[' + QByteArray(text) + ']';
}

// Listening sockets of one table (proc/net/tcp or tcp6), inode to "host:port"; false when the
// table cannot be read.
[[nodiscard]] bool readTable(const char* relative, QHash<quint64, QByteArray>& addresses)
{
    const std::optional<QByteArray> text = SystemFiles::read(SystemFiles::path(relative), tableLimit);
    if (!text)
        return false;
    // "  0: 0100007F:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000  0 4137 1 ..."
    const QList<QByteArrayView> rows = TextFields::lines(*text);
    // Row 0 holds the column titles.
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QList<QByteArrayView> fields = TextFields::words(rows[i]);
        // Counted in words, 1 is the local address, 3 the state and 9 the inode, which is why ten
        // are needed.
        if (fields.size() < 10 || fields[3] != listenState)
            continue;
        const qsizetype colon = fields[1].indexOf(':');
        if (colon < 0)
            continue;
        const std::optional<QByteArray> bytes = addressBytes(fields[1].first(colon));
        const std::optional<quint32> port = hexWord(fields[1].sliced(colon + 1));
        const std::optional<quint64> inode = TextFields::unsignedNumber(fields[9]);
        // A row without an inode number cannot be matched to a process, so it is dropped along
        // with malformed ones.
        if (!bytes || !port || *port > 0xffff || !inode || *inode == 0)
            continue;
        addresses.insert(*inode, hostText(*bytes) + ':' + QByteArray::number(*port));
    }
    return true;
}

// The result is read line by line, so a line feed in a command name would begin a false line.
// Other control bytes become hex, such as "\x01" for byte 1.
QByteArray escapedName(const QByteArray& name)
{
    QByteArray shown;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n')
            shown += "\\n";
        else if (c == '\t')
            shown += "\\t";
        else if (c == '\r')
            shown += "\\r";
        else if (byte < 0x20 || byte == 0x7f)
            shown += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0');
        else
            shown += c;
    }
    return shown;
}

} // namespace

std::optional<QByteArray> listeningTcpFields()
{
    QHash<quint64, QByteArray> addresses;
    // Either table alone will do: a kernel built without IPv6 has no tcp6.
    const bool v4 = readTable("proc/net/tcp", addresses);
    const bool v6 = readTable("proc/net/tcp6", addresses);
    if (!v4 && !v6)
        return std::nullopt;
    QByteArray fields;
    // Empty text means that nothing listens, unlike no value, which means that neither table could
    // be read. It also saves going through the processes.
    if (addresses.isEmpty())
        return fields;
    QList<qint32> ids = ProcessReader::ids();
    // Sorting gives the output a steady order by process id.
    std::sort(ids.begin(), ids.end());
    for (const qint32 pid : std::as_const(ids)) {
        QByteArray lines;
        for (const quint64 inode : ProcessReader::socketInodes(pid)) {
            if (const auto address = addresses.constFind(inode); address != addresses.constEnd())
                lines += 'n' + *address + '\n';
        }
        if (lines.isEmpty())
            continue;
        fields += 'p' + QByteArray::number(pid) + '\n';
        // A process may end between the two reads; its "c" line is then written with no name, so
        // the layout stays the same.
        fields += 'c' + escapedName(ProcessReader::commandName(pid).value_or(QByteArray())) + '\n';
        fields += lines;
    }
    return fields;
}

} // namespace Platform
