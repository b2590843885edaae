/*
 * Checks the JSON form of a large-file record and the text shown for a path. A record is written
 * and read back, then broken inputs must give an empty result. Paths under the fake home are
 * shortened to "~", with control characters written out as escapes.
 */
#include "engine/clean/Engine.h"
#include "engine/disk/LargeFile.h"
#include "support/FakeHome.h"

#include <QJsonDocument>

TEST(LargeFile, JsonNeedsAllThreeKeysWithTheirTypes)
{
    // The half second shows that fractions are kept; .5 is exact in binary, so the doubles can be
    // compared for equality.
    const LargeFile file {"/h/movie.mov", 600'000'000, fromReferenceSeconds(700'000'000.5)};
    const auto back = LargeFile::fromJson(file.toJson());
    ASSERT_TRUE(back);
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
    // A time of zero is a valid value, and an unknown key is ignored.
    EXPECT_TRUE(
        LargeFile::fromJson(QJsonDocument::fromJson(R"({"path":"/a","bytes":1,"modified":0,"x":true})").object()));
}

class DisplayPathTest : public FakeHome {};

TEST_F(DisplayPathTest, ReplacesALeadingHomeFolderOnlyAndKeepsToOneLine)
{
    const QString h = home();
    // The home prefix must end at a separator, so h + "ice/x" stays whole, and a second home path
    // further in is kept. Printable letters such as é are not escaped.
    const std::pair<QString, QString> cases[] = {
        {h, "~"},
        {h + "/", "~/"},
        {h + "/Downloads/a.zip", "~/Downloads/a.zip"},
        {h + "ice/x", h + "ice/x"},
        {h + "/b" + h + "/c", "~/b" + h + "/c"},
        {"/backup" + h + "/x", "/backup" + h + "/x"},
        {"/usr/lib", "/usr/lib"},
        {"", ""},
        {h + "/evil\n99999999\tx", "~/evil\\n99999999\\tx"},
        {h + "/a\rb\x1b[31mc\x7f", "~/a\\rb\\x1b[31mc\\x7f"},
        {h + QString::fromUtf8("/caf\u00e9\u2028line\u0085"), "~/caf\u00e9\\u2028line\\x85"},
    };
    for (const auto& [path, shown] : cases)
        EXPECT_EQ(Engine::displayPath(path), shown) << path.toStdString();
}
