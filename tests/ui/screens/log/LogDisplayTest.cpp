/*
 * Checks which colour a log line gets, judged by its text alone.
 */
#include "ui/screens/log/LogDisplay.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

// Only the em dash that opens a banner line accents it; tags are not parsed.
TEST(LogDisplay, OnlyBannerLinesAreAccented)
{
    struct Case {
        const char* line;
        QColor color;
    };
    // The dash counts only as the very first character: a space before it or a place further along
    // leaves the secondary colour, as do a hyphen and an empty line.
    const Case cases[] = {
        {"\u2014 Scan started \u2014", Theme::accent},
        {"\u2014 Cleanup finished: 1 MB freed \u00b7 2 GB now free \u2014", Theme::accent},
        {"[scan] Trash: 2 MB", Theme::textSecondary},
        {"    [done] ~/.Trash \u2014 removed 3 items", Theme::textSecondary},
        {" \u2014 indented dash", Theme::textSecondary},
        {"- a hyphen", Theme::textSecondary},
        {"", Theme::textSecondary},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogDisplay::colorOf(QString::fromUtf8(c.line)), c.color) << c.line;
}
