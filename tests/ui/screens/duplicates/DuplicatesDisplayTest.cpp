/*
 * Table-driven checks of the texts and icons that DuplicatesDisplay builds for the duplicates
 * screen. The calls get plain values or groups made in the test, so no view, store or file on disk
 * takes part. The value streamed after a table's check names the row that failed.
 */
#include "ui/screens/duplicates/DuplicatesDisplay.h"

#include <gtest/gtest.h>

TEST(DuplicatesDisplay, EmptyStateFollowsTheSearch)
{
    struct Case {
        bool scanning;
        bool scanned;
        DuplicatesDisplay::EmptyLook look;
    };
    // The icon depends on `scanned` alone and the title on `scanning` first: a second search,
    // {true, true}, keeps the seal of the finished one but says that files are being compared.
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

// The end of a search is told with the subtitle, or with the empty screen's title when it found
// no copies.
TEST(DuplicatesDisplay, ASearchsEndIsToldWithWhatTheScreenShows)
{
    const LargeFile first {"/home/u/Downloads/a.pdf", 300'000, {}};
    const LargeFile copy {"/home/u/Desktop/a.pdf", 300'000, {}};
    // Two copies of 300'000 bytes waste 300 KB, not 600, because one of them stays.
    const std::pair<QList<DuplicateGroup>, const char*> cases[] = {
        {{}, "Scan finished: No duplicates"},
        {{DuplicateGroup {"a", {first, copy}, {}}}, "Scan finished: 300 KB taken by copies in Downloads and Desktop"},
    };
    for (const auto& [groups, text] : cases)
        EXPECT_EQ(DuplicatesDisplay::scanFinished(groups), QString::fromUtf8(text)) << groups.size();
}

// A move's result names the copies moved and their size, and how many stayed where they were.
TEST(DuplicatesDisplay, AMoveIsToldWithWhatWentAndWhatStayed)
{
    // With nothing moved the size is left out, and one failure reads "names it" where two read
    // "names each".
    const struct {
        qsizetype moved;
        qint64 bytes;
        qsizetype failed;
        const char* text;
    } cases[] = {
        {1, 150'000, 0, "1 copy, 150 KB moved to Trash"},
        {3, 450'000, 0, "3 copies, 450 KB moved to Trash"},
        {2, 300'000, 1, "2 copies, 300 KB moved to Trash; 1 could not be moved, the Log names it"},
        {0, 0, 2, "No copy moved to Trash; 2 could not be moved, the Log names each"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DuplicatesDisplay::movedText(c.moved, c.bytes, c.failed), QString::fromUtf8(c.text)) << c.text;
}
