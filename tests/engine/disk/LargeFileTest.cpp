/*
 * Checks that a LargeFile survives the trip through JSON and that incomplete or wrongly typed
 * objects are refused.
 */
#include "engine/disk/LargeFile.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

TEST(LargeFile, JsonNeedsAllThreeKeysWithTheirTypes)
{
    // The half second is exact in binary, so the date can be compared without a tolerance.
    const LargeFile file {"/h/movie.mov", 600'000'000, fromReferenceSeconds(700'000'000.5)};
    const auto back = LargeFile::fromJson(file.toJson());
    ASSERT_TRUE(back);
    // Compared field by field, since equality of two LargeFile values looks only at the path.
    EXPECT_EQ(back->path, file.path);
    EXPECT_EQ(back->bytes, file.bytes);
    EXPECT_EQ(back->modified, file.modified);
    EXPECT_EQ(file.toJson().value("modified").toDouble(), 700'000'000.5);

    const char* cases[] = {
        R"({"path":"/a","bytes":1})",
        R"({"path":"/a","modified":1})",
        R"({"bytes":1,"modified":1})",
        R"({"path":1,"bytes":1,"modified":1})",
        R"({"path":"/a","bytes":"1","modified":1})",
        R"({"path":"/a","bytes":1.5,"modified":1})",
        R"({"path":"/a","bytes":1,"modified":"2020-01-01"})",
    };
    for (const char* json : cases)
        EXPECT_FALSE(LargeFile::fromJson(QJsonDocument::fromJson(json).object())) << json;
    // A zero date is a valid value, and an unknown key is ignored.
    EXPECT_TRUE(
        LargeFile::fromJson(QJsonDocument::fromJson(R"({"path":"/a","bytes":1,"modified":0,"x":true})").object()));
}
