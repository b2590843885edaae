#include "engine/common/Numbers.h"

#include <gtest/gtest.h>

#include <limits>

// Sums held at the limits: a size summed from many parts never wraps round to the other sign.
TEST(Numbers, SaturatingSum)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    const std::tuple<qint64, qint64, qint64> cases[] = {
        {1, 2, 3},          {most, 1, most},   {most - 1, 1, most}, {most / 2 + 1, most / 2 + 1, most},
        {least, -1, least}, {least, most, -1}, {-5, 3, -2},         {most, least, -1},
    };
    for (const auto& [a, b, sum] : cases)
        EXPECT_EQ(Numbers::saturatingSum(a, b), sum) << a << " + " << b;
}
