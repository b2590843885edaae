#include "engine/common/Numbers.h"

#include <cmath>

namespace Numbers {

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
