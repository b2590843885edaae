#include "ui/screens/largefiles/LargeFilesDisplay.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

constexpr qint64 MB = 1'000'000;

} // namespace

TEST(LargeFilesDisplay, ByNameIsCaseInsensitiveAndKeepsTheLargerFirstOnTies)
{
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
    const std::pair<double, qint64> positions[] = {{0, 100 * MB},   {2.5, 500 * MB}, {2.49, 300 * MB}, {4, 750 * MB},
                                                   {7, 5'000 * MB}, {9, 5'000 * MB}, {-1, 100 * MB}};
    for (const auto& [position, threshold] : positions)
        EXPECT_EQ(LargeFilesDisplay::thresholdAt(position), threshold) << position;
}
