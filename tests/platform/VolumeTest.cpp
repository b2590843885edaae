#include "platform/Volume.h"
#include "support/FakeHome.h"

#include <QDir>

class VolumeTest : public FakeHome {};

// The home's volume is read from the file system itself, so it has a size wherever the home
// exists, listed in the mount table or not; a home that is gone reads as nothing.
TEST_F(VolumeTest, ReadsTheHomesVolumeAndNothingForAMissingHome)
{
    const qint64 total = Platform::volumeTotalBytes();
    const qint64 available = Platform::volumeAvailableBytes();
    EXPECT_GT(total, 0);
    EXPECT_GE(available, 0);
    EXPECT_LE(available, total);
    // What files take leaves out the blocks kept back for the system, as `df` counts it.
    const qint64 used = Platform::volumeUsedBytes();
    EXPECT_GE(used, 0);
    EXPECT_LE(used, total - available);

    qputenv("HOME", path("gone").toLocal8Bit());
    EXPECT_EQ(Platform::volumeTotalBytes(), 0);
    EXPECT_EQ(Platform::volumeAvailableBytes(), 0);
    EXPECT_EQ(Platform::volumeUsedBytes(), 0);
}
