/*
 * Pins down the fixed tables of kinds and file groups: which group an extension belongs to, and
 * that raw values run from 0 without gaps, as the disk index needs when it uses them as positions
 * in its arrays.
 */
#include "engine/disk/DiskKind.h"

#include <gtest/gtest.h>

#include <set>

// Case is not folded by the lookup: "MP4" falls to other, so a caller must lower-case first.
// Unknown and empty extensions land there as well.
TEST(FileGroup, ExtensionLookupIsExactAndCaseSensitive)
{
    const std::pair<const char*, FileGroup> cases[] = {
        {"mp4", FileGroup::video},     {"MP4", FileGroup::other},     {"", FileGroup::other},
        {"xyz", FileGroup::other},     {"a", FileGroup::binaries},    {"o", FileGroup::binaries},
        {"h", FileGroup::code},        {"m", FileGroup::code},        {"c", FileGroup::code},
        {"7z", FileGroup::archives},   {"key", FileGroup::documents}, {"lock", FileGroup::code},
        {"map", FileGroup::code},      {"cache", FileGroup::data},    {"data", FileGroup::data},
        {"node", FileGroup::binaries}, {"ai", FileGroup::images},     {"safetensors", FileGroup::models},
    };
    for (const auto& [extension, group] : cases)
        EXPECT_EQ(FileGroups::group(QString::fromLatin1(extension)), group) << extension;
}

TEST(FileGroup, TableListsEachOf180ExtensionsOnceAndNeverOther)
{
    // The set drops repeats while the counter does not: an extension listed in two groups would
    // leave 180 listed but only 179 seen.
    std::set<QString> seen;
    std::size_t listed = 0;
    for (const auto& [group, extensions] : FileGroups::table()) {
        EXPECT_NE(group, FileGroup::other);
        for (const QString& extension : extensions) {
            EXPECT_EQ(extension, extension.toLower());
            seen.insert(extension);
            ++listed;
        }
    }
    // Ten rows for eleven groups, as other is what remains when no row matches.
    EXPECT_EQ(FileGroups::table().size(), 10u);
    EXPECT_EQ(listed, 180u);
    EXPECT_EQ(seen.size(), 180u);
    EXPECT_EQ(FileGroups::byExtension().size(), 180);
}

TEST(DiskKindAndFileGroup, RawValuesAreTheirPositions)
{
    EXPECT_EQ(DiskKinds::allCases.size(), 8u);
    EXPECT_EQ(FileGroups::allCases.size(), 11u);
    for (int raw = 0; raw < 8; ++raw)
        EXPECT_EQ(toRaw(*fromRaw<DiskKind>(raw)), raw);
    for (int raw = 0; raw < 11; ++raw)
        EXPECT_EQ(toRaw(*fromRaw<FileGroup>(raw)), raw);
    // The nearest values outside the range give an empty result, so a raw number from elsewhere
    // has to be tested before it is dereferenced.
    EXPECT_FALSE(fromRaw<DiskKind>(8));
    EXPECT_FALSE(fromRaw<DiskKind>(-1));
    EXPECT_FALSE(fromRaw<FileGroup>(11));
    EXPECT_FALSE(fromRaw<FileGroup>(-1));
    EXPECT_EQ(DiskKinds::title(DiskKind::media), "Photos & media");
    EXPECT_EQ(FileGroups::title(FileGroup::diskImages), "Disk images & installers");
}
