#pragma once

#include <QString>

namespace Platform {

// The machine's model name as its maker gives it ("ThinkPad X1 Carbon Gen 9", "Raspberry Pi 4
// Model B Rev 1.4"); empty when the system does not tell it. Never a serial number or another
// value that singles out one machine. `systemRoot` is "/" except in tests.
QString machineModel(const QString& systemRoot = QStringLiteral("/"));

} // namespace Platform
