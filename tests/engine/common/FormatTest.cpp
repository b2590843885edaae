/*
 * Pins the text that Format makes of counts, shares, ages, rates and sizes, mostly through tables
 * of input and expected text. The values sit at the edges where the wording, the rounding or the
 * unit changes, together with negative and non-finite input. Each loop prints the failing input,
 * so a broken row can be found from the message.
 */
#include "engine/common/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Format, Count)
{
    EXPECT_EQ(Format::count(1234567), "1,234,567");
    EXPECT_EQ(Format::count(0), "0");
    EXPECT_EQ(Format::count(999), "999");
}

// The noun is singular for exactly one, whatever the count's sign or size.
TEST(Format, Counted)
{
    const std::pair<qint64, const char*> cases[] = {
        {0, "0 files"}, {1, "1 file"}, {2, "2 files"}, {-1, "-1 files"}, {1234, "1,234 files"}, {1001, "1,001 files"}};
    for (const auto& [count, text] : cases)
        EXPECT_EQ(Format::counted(count, QStringLiteral("file")), text) << count;
}

TEST(Format, Percent)
{
    // Halves round away from zero: 0.125 is 12.5 and gives 13%, and -0.005 is -0.5 and gives -1%.
    // NaN and infinity give 0%.
    const std::pair<double, const char*> cases[] = {
        {0.125, "13%"},  {0.5, "50%"},         {1.0, "100%"},
        {0.004, "0%"},   {0.005, "1%"},        {0.0, "0%"},
        {-0.005, "-1%"}, {std::nan(""), "0%"}, {std::numeric_limits<double>::infinity(), "0%"},
    };
    for (const auto& [fraction, expected] : cases)
        EXPECT_EQ(Format::percent(fraction), expected) << fraction;
}

TEST(Format, Ago)
{
    const QDateTime now = QDateTime::fromString("2026-12-16T12:00:00Z", Qt::ISODate);
    // Ages are cut down, not rounded: 3,599,000 ms is 59.98 minutes and gives 59. A time in the
    // future, the negative case, reads as just now.
    const std::pair<qint64, const char*> cases[] = {
        {59'900, "just now"},     {60'000, "1 min ago"},    {3'599'000, "59 min ago"},
        {3'600'000, "1 h ago"},   {86'399'000, "23 h ago"}, {86'400'000, "1 d ago"},
        {172'800'000, "2 d ago"}, {-3'600'000, "just now"}, {0, "just now"},
    };
    for (const auto& [msAgo, expected] : cases)
        EXPECT_EQ(Format::ago(now.addMSecs(-msAgo), now), expected) << msAgo;
}

TEST(Format, Rate)
{
    // A rate below one byte per second counts as none, so 0.5 is not rounded up to 1 byte.
    EXPECT_EQ(Format::rate(0.5), "0 KB/s");
    EXPECT_EQ(Format::rate(0.0), "0 KB/s");
    EXPECT_EQ(Format::rate(std::nan("")), "0 KB/s");
    EXPECT_EQ(Format::rate(1.0), "1 byte/s");
    EXPECT_EQ(Format::rate(1999.9), "2 KB/s");
    EXPECT_EQ(Format::rate(12'500'000.0), "12.5 MB/s");
}

TEST(Format, WholeGB)
{
    // Rounds to the nearest decimal gigabyte with halves away from zero, so 499,999,999 gives 0
    // and -1,500,000,000 gives -2.
    const std::pair<qint64, const char*> cases[] = {
        {0, "0 GB"},
        {499'999'999, "0 GB"},
        {500'000'000, "1 GB"},
        {1'499'999'999, "1 GB"},
        {1'500'000'000, "2 GB"},
        {-1'500'000'000, "-2 GB"},
        {250'000'000'000, "250 GB"},
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(Format::wholeGB(bytes), expected) << bytes;
}

TEST(Format, BytesInDecimalFileStyle)
{
    // The unit is chosen after rounding: 999,499 stays 999 KB, but 999,500 would be 1000 KB and
    // becomes 1 MB. In the same way 999.996 GB rounds to 1000.00 and becomes 1 TB. KB are whole
    // numbers, GB and above have up to two decimals, and trailing zeros are dropped.
    const std::pair<qint64, const char*> cases[] = {
        {-5, "0 KB"},
        {0, "0 KB"},
        {1, "1 byte"},
        {2, "2 bytes"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {1500, "2 KB"},
        {512'000, "512 KB"},
        {999'499, "999 KB"},
        {999'500, "1 MB"},
        {1'000'000, "1 MB"},
        {1'500'000, "1.5 MB"},
        {1'230'000'000, "1.23 GB"},
        {1'200'000'000, "1.2 GB"},
        {2'000'000'000, "2 GB"},
        {999'996'000'000, "1 TB"},
        {3'456'000'000'000, "3.46 TB"},
        {std::numeric_limits<qint64>::max(), "9.22 EB"},
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(Format::bytes(bytes), expected) << bytes;
}

TEST(Format, MemoryInBinaryUnits)
{
    // Units step at 1024, not 1000, so 1023 is still in bytes, written without a thousands
    // separator, and 1,610,612,736 is 1.5 × 1024³. Zero and negative sizes read 0 KB, as in the
    // decimal form.
    const std::pair<qint64, const char*> cases[] = {
        {-1, "0 KB"},
        {0, "0 KB"},
        {1, "1 byte"},
        {1023, "1023 bytes"},
        {1024, "1 KB"},
        {1'048'064, "1 MB"}, // 1023.5 KB rounds up into the next unit
        {1'572'864, "1.5 MB"},
        {17'179'869'184, "16 GB"},
        {1'610'612'736, "1.5 GB"},
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(Format::memory(bytes), expected) << bytes;
}
