/*
 * Adds and converts 64-bit counts, testing the range before a result is used; jsonInteger turns
 * away fractions itself and leaves the range to truncated.
 */
#include "engine/common/Numbers.h"

#include <cmath>
#include <limits>

namespace Numbers {

qint64 saturatingSum(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    // A sum overflows only when both operands share a sign, so b alone tells which limit was
    // passed.
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

std::optional<qint64> truncated(double value)
{
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!std::isfinite(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(value);
}

std::optional<qint64> jsonInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::trunc(number))
        return std::nullopt;
    return truncated(number);
}

} // namespace Numbers
