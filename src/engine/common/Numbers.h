#pragma once

#include <QJsonValue>

#include <optional>

// Counts arrive as doubles from the settings store and from JSON; these turn them back into
// 64-bit counts without undefined conversions.
namespace Numbers {

// The value with its fraction dropped; nothing when it is not finite or does not fit 64 bits.
std::optional<qint64> truncated(double value);
// A JSON number that is a whole count fitting 64 bits; fractions and non-numbers are not.
std::optional<qint64> jsonInteger(const QJsonValue& value);

} // namespace Numbers
