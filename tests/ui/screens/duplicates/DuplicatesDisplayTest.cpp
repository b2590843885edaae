#include "ui/screens/duplicates/DuplicatesDisplay.h"

#include <gtest/gtest.h>

TEST(DuplicatesDisplay, EmptyStateFollowsTheSearch)
{
    struct Case {
        bool scanning;
        bool scanned;
        DuplicatesDisplay::EmptyLook look;
    };
    const Case cases[] = {
        {false, false, {"doc.on.doc", "Not scanned yet"}},
        {true, false, {"doc.on.doc", "Comparing files\u2026"}},
        {true, true, {"checkmark.seal", "Comparing files\u2026"}},
        {false, true, {"checkmark.seal", "No duplicates"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DuplicatesDisplay::emptyLook(c.scanning, c.scanned), c.look) << c.scanning << c.scanned;
    EXPECT_EQ(DuplicatesDisplay::footerText(0, 0), "Tick the copies to remove");
}
