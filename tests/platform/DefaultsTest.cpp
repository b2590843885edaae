/*
 * Checks the settings store, which keeps typed values by key in one JSON file inside the fake
 * home. An entry is an object with its type under "t" and its value under "v", so a value comes
 * back as the type it was stored with. The tests either go through set and the typed getters, or
 * plant a file by hand and look at what reading and the next write make of it. Reading tolerates
 * damage by answering as if the file were empty; the next write first moves the damaged file
 * aside.
 */
#include "platform/Defaults.h"
#include "support/FakeHome.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

class DefaultsTest : public FakeHome {};

TEST_F(DefaultsTest, MissingKeysReadAsZeroFalseOrAbsent)
{
    EXPECT_EQ(Platform::Defaults::doubleValue("nothing"), 0.0);
    EXPECT_EQ(Platform::Defaults::integerValue("nothing"), 0);
    EXPECT_FALSE(Platform::Defaults::boolValue("nothing"));
    // The second argument is the answer for a missing key; without it the answer is false.
    EXPECT_TRUE(Platform::Defaults::boolValue("nothing", true));
    EXPECT_FALSE(Platform::Defaults::dictionary("nothing"));
    EXPECT_FALSE(Platform::Defaults::date("nothing"));
    EXPECT_FALSE(Platform::Defaults::object("nothing"));
    EXPECT_FALSE(Platform::Defaults::string("nothing"));
}

TEST_F(DefaultsTest, TypesRoundTripThroughTheFile)
{
    const QDateTime when = QDateTime::fromString("2026-12-16T10:11:12.345Z", Qt::ISODateWithMs);
    Platform::Defaults::set("double", 2.9e9);
    Platform::Defaults::set("integer", qint64(9'007'199'254'740'993)); // not representable as a double
    Platform::Defaults::set("flag", false);
    Platform::Defaults::set("when", when);
    Platform::Defaults::set("name", QStringLiteral("Brimwick"));
    Platform::Defaults::set("sizes", QVariantMap {{"trash", 1.5e9}, {"odd", QStringLiteral("12")}, {"n", qint64(3)}});
    // JSON has no number for infinity, so this value survives only if the store writes it in some
    // other form.
    Platform::Defaults::set("infinite", std::numeric_limits<double>::infinity());

    ASSERT_TRUE(QFile::exists(Platform::Defaults::filePath()));
    // Guards the setup: if the path did not follow the fake home, the tests would write to the
    // user's real settings.
    EXPECT_TRUE(Platform::Defaults::filePath().startsWith(home()));

    EXPECT_EQ(Platform::Defaults::doubleValue("double"), 2.9e9);
    // This is 2^53 + 1. Had it passed through a double on the way, it would come back as
    // 9'007'199'254'740'992.
    EXPECT_EQ(Platform::Defaults::integerValue("integer"), 9'007'199'254'740'993);
    // The fallback is true, so false can only come from the stored value.
    EXPECT_FALSE(Platform::Defaults::boolValue("flag", true));
    // The comparison goes down to the millisecond, so the .345 must survive the file.
    EXPECT_EQ(Platform::Defaults::date("when"), when);
    EXPECT_EQ(Platform::Defaults::string("name"), "Brimwick");
    EXPECT_TRUE(std::isinf(Platform::Defaults::doubleValue("infinite")));

    const auto sizes = Platform::Defaults::dictionary("sizes");
    ASSERT_TRUE(sizes);
    // Types are kept inside a dictionary too: 1.5e9 stays a double although it is a whole number,
    // "12" stays text, and 3 stays a 64-bit integer.
    EXPECT_EQ(sizes->value("trash").typeId(), QMetaType::Double);
    EXPECT_EQ(sizes->value("trash").toDouble(), 1.5e9);
    EXPECT_EQ(sizes->value("odd").typeId(), QMetaType::QString);
    EXPECT_EQ(sizes->value("n").typeId(), QMetaType::LongLong);

    // A date is not a dictionary, a dictionary is not a date.
    EXPECT_FALSE(Platform::Defaults::dictionary("when"));
    EXPECT_FALSE(Platform::Defaults::date("sizes"));
}

TEST_F(DefaultsTest, NumbersConvertLikeTheCallersExpect)
{
    // Fractions are cut toward zero, so -2.5 gives -2 where rounding down would give -3. 2.9e9 is
    // past the 32-bit range and must not wrap. What no 64-bit integer can hold, such as 1e30,
    // infinity or NaN, gives 0 and not the nearest limit.
    const std::pair<QVariant, qint64> cases[] = {
        {2.5, 2},
        {-2.5, -2},
        {2.9e9, 2'900'000'000},
        {1e30, 0},
        {std::numeric_limits<double>::infinity(), 0},
        {std::nan(""), 0},
        {true, 1},
        {QStringLiteral("7"), 7},
        {QStringLiteral("seven"), 0},
    };
    for (const auto& [stored, expected] : cases) {
        Platform::Defaults::set("n", stored);
        EXPECT_EQ(Platform::Defaults::integerValue("n"), expected) << stored.toString().toStdString();
    }
}

TEST_F(DefaultsTest, RemoveForgetsTheKey)
{
    Platform::Defaults::set("cleanUps", 3);
    EXPECT_EQ(Platform::Defaults::integerValue("cleanUps"), 3);
    Platform::Defaults::remove("cleanUps");
    EXPECT_FALSE(Platform::Defaults::object("cleanUps"));
}

TEST_F(DefaultsTest, AnUnreadableFileReadsAsEmpty)
{
    const QString file = Platform::Defaults::filePath();
    // makeFile takes a path relative to the home, so the home and the slash after it are cut off:
    // with home /h, /h/a/b becomes a/b.
    makeFile(file.mid(home().size() + 1), QByteArray("{not json"));
    EXPECT_FALSE(Platform::Defaults::object("anything"));
    EXPECT_EQ(Platform::Defaults::integerValue("anything"), 0);
}

TEST_F(DefaultsTest, AnUnreadableFileIsKeptAsideBeforeTheNextWrite)
{
    const QString file = Platform::Defaults::filePath();
    // The marker text keeps a file that cannot be opened apart from one that is merely empty.
    const auto contents = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    };
    const QByteArray garbage = "{\"cleanUps\": {\"t\": \"int\", \"v\": \"12\"}, \"cleanedAllTimeBy";
    makeFile(file.mid(home().size() + 1), garbage);

    Platform::Defaults::set("largeFileThreshold", 750'000'000.0);
    // The copy holds the damaged bytes unchanged, including the entry that was still complete
    // before the cut.
    EXPECT_EQ(contents(file + ".corrupt"), garbage);
    EXPECT_EQ(Platform::Defaults::doubleValue("largeFileThreshold"), 750'000'000.0);

    // A second damaged file never replaces the first one kept.
    makeFile(file.mid(home().size() + 1), QByteArray("garbage"));
    // Removing a key counts as a write, so it too sets the damaged file aside, even though nothing
    // can be read from it.
    Platform::Defaults::remove("cleanUps");
    EXPECT_EQ(contents(file + ".corrupt"), garbage);
    EXPECT_EQ(contents(file + ".corrupt.2"), "garbage");
    // The threshold was in the file that the garbage replaced, so it is gone; nothing is merged
    // back from the copies.
    EXPECT_FALSE(Platform::Defaults::object("largeFileThreshold"));

    // A readable file is written over in place, nothing kept aside.
    Platform::Defaults::set("cleanUps", 3);
    EXPECT_FALSE(QFile::exists(file + ".corrupt.3"));
    EXPECT_EQ(Platform::Defaults::integerValue("cleanUps"), 3);
}

TEST_F(DefaultsTest, ValuesOfAnUnknownTypeAreKeptAsTheyWere)
{
    const QString file = Platform::Defaults::filePath();
    // Three kinds of foreign content: an unknown type at the top, one nested in a known
    // dictionary, and a bare 5 without the type and value wrapping.
    makeFile(file.mid(home().size() + 1), QByteArray(R"({"future": {"t": "url", "v": "https://example.org"},
                           "sizes": {"t": "dict", "v": {"a": {"t": "double", "v": "1"}, "b": {"t": "set", "v": [1, 2]}}},
                           "odd": 5})"));
    EXPECT_FALSE(Platform::Defaults::object("future")) << "a value of an unknown type reads as absent";
    const auto sizes = Platform::Defaults::dictionary("sizes");
    ASSERT_TRUE(sizes);
    EXPECT_FALSE(Platform::Defaults::isNumber(sizes->value("b")));

    Platform::Defaults::set("cleanUps", 1);
    // The file is parsed directly, since the getters report foreign entries as absent and could
    // not show that they were written back.
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(written.readAll()).object();
    EXPECT_EQ(root["future"].toObject(), (QJsonObject {{"t", "url"}, {"v", "https://example.org"}}));
    EXPECT_EQ(root["sizes"]["v"]["b"].toObject(), (QJsonObject {{"t", "set"}, {"v", QJsonArray {1, 2}}}));
    EXPECT_EQ(root["odd"].toInt(), 5);
    EXPECT_EQ(Platform::Defaults::integerValue("cleanUps"), 1);
    // Unknown types are not damage: the file parsed as JSON, so no copy was set aside.
    EXPECT_FALSE(QFile::exists(file + ".corrupt"));
}
