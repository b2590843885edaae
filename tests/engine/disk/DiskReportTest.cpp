/*
 * Compares the lines of the disk report with complete expected text. The index and the entries are
 * filled in by hand and nothing is measured, so the numbers can be chosen to reach the column
 * widths, the rounding and the limits on list lengths. Lines come without line ends; the layout
 * test joins them to compare with a single block of text, in which every space counts.
 */
#include "engine/disk/DiskReport.h"
#include "support/FakeHome.h"

#include <QDir>

class DiskReportTest : public FakeHome {};

// Each limited list is given one item more than it shows: nine children for eight rows, eleven
// large files for ten, nine refused folders for eight.
TEST_F(DiskReportTest, WholeDiskReportLayout)
{
    DiskIndex index;
    index.duration = 12.345;
    index.kinds[toRaw(DiskKind::media)] = {1'500'000, 3};
    // Units are decimal: 123,456,789,012 bytes print as 123.46 GB. The 1,500,000 bytes of media do
    // not change that figure in the total.
    index.kinds[toRaw(DiskKind::downloads)] = {123'456'789'012, 1'234};
    index.groups[toRaw(FileGroup::video)] = {1'500'000, 3};
    index.groups[toRaw(FileGroup::other)] = {123'456'789'012, 1'234};
    // The long name is cut after 32 characters. Rows at this depth are indented by two more
    // columns, which come off the 34 that a name has at the top level, so the size follows without
    // a space.
    QList<FolderNode> children {
        {path("Downloads"), "Downloads", 123'456'789'012, 1'234, true, std::nullopt},
        {path("long"), "A folder name that is much longer than the column", 1'000'000, 1, false, std::nullopt},
    };
    // Adds c3 to c9, seven folders; the last one falls outside the limit and must not appear.
    for (int i = 3; i <= 9; ++i)
        children.append(
            {path(QStringLiteral("c%1").arg(i)), QStringLiteral("c%1").arg(i), 4096, 1, true, std::nullopt});
    // The second root has no loaded children and prints as a single row, even at zero bytes.
    index.roots = {
        {home(), "~", 123'458'289'012, 1'237, true, children},
        {"/usr/local", "/usr/local", 0, 0, true, std::nullopt},
    };
    // Sizes fall from 200 MB to 190 MB. The heading still counts all eleven although big10 has no
    // row.
    for (int i = 0; i < 11; ++i)
        index.largeFiles.append({path(QStringLiteral("Downloads/big%1.iso").arg(i)), (200 - i) * 1'000'000, {}});
    index.skipped = {path("Library/CloudStorage")};
    // The heading gives the full number, nine, and the rows are only examples.
    for (int i = 0; i < 9; ++i)
        index.denied.append(QStringLiteral("/locked/a%1").arg(i));

    // Kinds and groups without files keep their rows at zero, so both tables have a fixed length.
    // The text starts at the left edge because indentation inside a raw string would become part
    // of it.
    const QString expected = R"(Measured 123.46 GB in 1,237 files, 12.3 s

By location
  Photos & media                    1.5 MB      3 files
  Apps                              0 KB        0 files
  Documents                         0 KB        0 files
  Downloads                         123.46 GB   1,234 files
  Caches                            0 KB        0 files
  Developer                         0 KB        0 files
  Mail                              0 KB        0 files
  Other                             0 KB        0 files

By file type
  Video                             1.5 MB      3 files
  Images                            0 KB        0 files
  Audio                             0 KB        0 files
  Archives                          0 KB        0 files
  Disk images & installers          0 KB        0 files
  Documents                         0 KB        0 files
  Code & text                       0 KB        0 files
  Libraries & binaries              0 KB        0 files
  Databases & data                  0 KB        0 files
  AI models                         0 KB        0 files
  Other                             123.46 GB   1,234 files

Top folders
  ~                                 123.46 GB   1,237 files
    Downloads                       123.46 GB   1,234 files
    A folder name that is much longe1 MB        1 files
    c3                              4 KB        1 files
    c4                              4 KB        1 files
    c5                              4 KB        1 files
    c6                              4 KB        1 files
    c7                              4 KB        1 files
    c8                              4 KB        1 files
  /usr/local                        0 KB        0 files

Large files (100 MB and up): 11
  ~/Downloads/big0.iso              200 MB      1 files
  ~/Downloads/big1.iso              199 MB      1 files
  ~/Downloads/big2.iso              198 MB      1 files
  ~/Downloads/big3.iso              197 MB      1 files
  ~/Downloads/big4.iso              196 MB      1 files
  ~/Downloads/big5.iso              195 MB      1 files
  ~/Downloads/big6.iso              194 MB      1 files
  ~/Downloads/big7.iso              193 MB      1 files
  ~/Downloads/big8.iso              192 MB      1 files
  ~/Downloads/big9.iso              191 MB      1 files

Not measured without Full Disk Access:
  ~/Library/CloudStorage

Linux refused 9 folders, e.g.:
  /locked/a0
  /locked/a1
  /locked/a2
  /locked/a3
  /locked/a4
  /locked/a5
  /locked/a6
  /locked/a7)";
    EXPECT_EQ(DiskReport::measureLines(index).join('\n'), expected);
}

TEST_F(DiskReportTest, EmptySectionsAreLeftOutButTheLargeFileCountStays)
{
    const QStringList lines = DiskReport::measureLines(DiskIndex());
    EXPECT_EQ(lines.first(), "Measured 0 KB in 0 files, 0.0 s");
    // Looking at the end of the report shows that no heading for unmeasured or refused folders
    // follows the count.
    EXPECT_EQ(lines.mid(lines.size() - 3), QStringList({"Top folders", "", "Large files (100 MB and up): 0"}));
}

// One entry and 44 more make 45; 40 of them are shown, which with the heading gives 41 lines.
TEST_F(DiskReportTest, ListingShowsAtMost40Rows)
{
    QList<FolderNode> entries {{path("Downloads/big.iso"), "big.iso", 2'500'000'000, 1, false, std::nullopt}};
    for (int i = 0; i < 44; ++i)
        entries.append({path(QStringLiteral("Downloads/f%1").arg(i)), QStringLiteral("f%1").arg(i), 1000, 12'345, true,
                        std::nullopt});
    // The time is rounded to two decimals, 0.4249 to 0.42, unlike the single decimal of the full
    // report.
    const QStringList lines = DiskReport::listingLines("~/Downloads", 0.4249, entries);
    ASSERT_EQ(lines.size(), 41);
    EXPECT_EQ(lines[0], "~/Downloads in 0.42 s");
    EXPECT_EQ(lines[1], "  big.iso                           2.5 GB      1 files");
    EXPECT_EQ(lines[2], "  f0                                1 KB        12,345 files");
    // With no entries the heading still stands, and a time too short for two decimals shows as
    // 0.00.
    EXPECT_EQ(DiskReport::listingLines("missing", 0.001, {}), QStringList({"missing in 0.00 s"}));
}
