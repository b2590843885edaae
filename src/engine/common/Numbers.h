#pragma once

#include <QJsonValue>

#include <optional>

// 64-bit counts without undefined arithmetic: counts arrive as doubles from the settings store
// and from JSON and are turned back into whole counts; sums of many counts stop at the limits.
namespace Numbers {

// a + b, held at the largest or smallest 64-bit value instead of wrapping round.
qint64 saturatingSum(qint64 a, qint64 b);

// The value with its fraction dropped; nothing when it is not finite or does not fit 64 bits.
std::optional<qint64> truncated(double value);
// A JSON number that is a whole count fitting 64 bits; fractions and non-numbers are not.
std::optional<qint64> jsonInteger(const QJsonValue& value);

} // namespace Numbers
