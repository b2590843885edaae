#pragma once

#include <QByteArray>

#include <optional>

namespace Platform {

// The TCP sockets in the listening state with the processes that hold them (proc/net/tcp and
// tcp6, and each process's descriptors, under the system root), written as
// `lsof -nP -iTCP -sTCP:LISTEN -F pcn` writes them, so that one reader serves both: for each
// process that holds one, in id order, "p" and its id, "c" and its command name (control
// characters escaped, so a name cannot start a line of its own), then "n" and the local
// address of each such socket in descriptor order; every line ends in a line feed. Hosts as
// lsof writes them: "*" for every interface, IPv4 dotted (an IPv4-mapped IPv6 address too),
// other IPv6 in brackets ("[::1]"), the port in decimal after the last ":". A socket whose
// process cannot be seen (another user's) is left out, as lsof leaves it out. Nothing when
// neither table can be opened (no /proc), so a caller can ask another source.
[[nodiscard]] std::optional<QByteArray> listeningTcpFields();

} // namespace Platform
