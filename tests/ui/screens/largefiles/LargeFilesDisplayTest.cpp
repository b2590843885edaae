/*
 * Checks the functions behind the large files screen: sorting the list, turning slider positions
 * into size thresholds, and wording the subtitle, the question before a move and the results.
 * Inputs are built in memory and the present time is passed in, so the expected texts do not
 * depend on when the tests run.
 */
#include "ui/screens/largefiles/LargeFilesDisplay.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

constexpr qint64 MB = 1'000'000;

} // namespace

TEST(LargeFilesDisplay, ByNameIsCaseInsensitiveAndKeepsTheLargerFirstOnTies)
{
    // Stored largest first. The two reports tie once case is ignored, so the 800-byte one keeps
    // its place before the 700-byte one. Folders do not count, or /y/Report.pdf would come after
    // /x/Zebra.mov.
    const QList<LargeFile> stored {
        {"/x/Zebra.mov", 900, {}}, {"/x/report.PDF", 800, {}}, {"/y/Report.pdf", 700, {}}, {"/x/apple.iso", 600, {}}};
    QStringList order;
    for (const LargeFile& file : LargeFilesDisplay::files(stored, true))
        order.append(file.path);
    EXPECT_EQ(order, (QStringList {"/x/apple.iso", "/x/report.PDF", "/y/Report.pdf", "/x/Zebra.mov"}));
    EXPECT_EQ(LargeFilesDisplay::files(stored, false), stored);
}

TEST(LargeFilesDisplay, SliderPositionsAndSteps)
{
    EXPECT_EQ(LargeFilesDisplay::stepIndex(100 * MB), 0);
    EXPECT_EQ(LargeFilesDisplay::stepIndex(5'000 * MB), 7);
    EXPECT_EQ(LargeFilesDisplay::stepIndex(123), 3) << "a threshold that is not a step sits on the default";
    // Positions round to the nearest step and are held within the ends: 2.5 becomes step 3 (500
    // MB), 2.49 step 2 (300 MB), 9 step 7 and -1 step 0.
    const std::pair<double, qint64> positions[] = {{0, 100 * MB},   {2.5, 500 * MB}, {2.49, 300 * MB}, {4, 750 * MB},
                                                   {7, 5'000 * MB}, {9, 5'000 * MB}, {-1, 100 * MB}};
    for (const auto& [position, threshold] : positions)
        EXPECT_EQ(LargeFilesDisplay::thresholdAt(position), threshold) << position;
}

// One file is "1 file", in the subtitle and in the question before a move alike.
TEST(LargeFilesDisplay, CountsReadInTheSingularForOne)
{
    DiskIndex index;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The measurement's date equals the `now` passed in, so its age is zero and reads "just now".
    index.date = now;
    const std::pair<qsizetype, const char*> subtitles[] = {
        {0, "0 files over 500 MB \u00B7 0 KB \u00B7 measured just now"},
        {1, "1 file over 500 MB \u00B7 0 KB \u00B7 measured just now"},
        {2, "2 files over 500 MB \u00B7 0 KB \u00B7 measured just now"},
    };
    for (const auto& [listed, text] : subtitles)
        EXPECT_EQ(LargeFilesDisplay::subtitle(index, listed, 500 * MB, 0, now), QString::fromUtf8(text));
    EXPECT_EQ(LargeFilesDisplay::confirmationTitle(1), "Move 1 file to the Trash?");
    EXPECT_EQ(LargeFilesDisplay::confirmationTitle(3), "Move 3 files to the Trash?");
}

// The end of a measurement is told with the subtitle, a move to the Trash with the words the
// log closes it with.
TEST(LargeFilesDisplay, ResultsAreToldWithTheSubtitleAndTheLogsWords)
{
    DiskIndex index;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    index.date = now;
    EXPECT_EQ(LargeFilesDisplay::scanFinished(index, 2, 500 * MB, 1'700 * MB, now),
              "Scan finished: 2 files over 500 MB \u00B7 1.7 GB \u00B7 measured just now");
    // 1'234 MB is shown in decimal units with two places, as 1.23 GB.
    const std::pair<qint64, const char*> moves[] = {
        {0, "0 KB moved to Trash; empty it to get the space back"},
        {1'234 * MB, "1.23 GB moved to Trash; empty it to get the space back"},
    };
    for (const auto& [bytes, text] : moves)
        EXPECT_EQ(LargeFilesDisplay::movedText(bytes), QString::fromUtf8(text)) << bytes;
}
