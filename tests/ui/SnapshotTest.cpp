/*
 * Pins down how a screenshot request is read from a list of command-line arguments. The lookup of
 * a flag's value, the window size and the delay are each checked on their own with tables of
 * cases. The last test then checks the request that brings them together with the tab, the path
 * and the scan flag, so a changed rule for one value shows in its own table first.
 */
#include "ui/Snapshot.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

// Takes the place of argv[0], so each list has the shape of a real argument list with the program
// first.
const QString kProgram = QStringLiteral("/usr/bin/brimwick");

} // namespace

TEST(Snapshot, ValueIsTheArgumentAfterTheFirstExactMatch)
{
    struct Case {
        const char* name;
        QStringList arguments;
        std::optional<QString> value;
    };
    // The flag is compared as a whole argument, letter case included, so "--disk-mode=map" is no
    // match. What follows is taken as it stands, even when it is another flag. An empty string is
    // a value and differs from nullopt.
    const Case cases[] = {
        {"present", {kProgram, "--disk-mode", "map"}, "map"},
        {"last", {kProgram, "--disk-mode"}, std::nullopt},
        {"absent", {kProgram, "map"}, std::nullopt},
        {"first match wins", {kProgram, "--disk-mode", "map", "--disk-mode", "types"}, "map"},
        {"another flag follows", {kProgram, "--disk-mode", "--shot"}, "--shot"},
        {"other letter case", {kProgram, "--Disk-Mode", "map"}, std::nullopt},
        {"part of an argument", {kProgram, "--disk-mode=map", "x"}, std::nullopt},
        {"empty value", {kProgram, "--disk-mode", ""}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Snapshot::value("--disk-mode", c.arguments), c.value) << c.name;
}

// Two finite numbers above 0 between lower-case x's make the size; anything else is 1180 x 780.
// A piece that is not such a number is dropped as a word would be.
TEST(Snapshot, SizeValues)
{
    struct Case {
        std::optional<QString> value;
        QSize size;
    };
    // "1440xabcx900" leaves 1440 and 900 once "abc" is dropped, so it is a size, while
    // "1440x900x2" leaves three numbers and falls back. Fractions are rounded, 1440.6 to 1441, and
    // huge numbers stop at QWIDGETSIZE_MAX, the largest side a widget can have.
    const Case cases[] = {
        {"1440x900", {1440, 900}},
        {"1440X900", {1180, 780}},
        {"1440x900x2", {1180, 780}},
        {"1440", {1180, 780}},
        {"1440xabcx900", {1440, 900}},
        {"x1440xx900x", {1440, 900}},
        {std::nullopt, {1180, 780}},
        {"", {1180, 780}},
        {"1440.6x900.4", {1441, 900}},
        {"0x900", {1180, 780}},
        {"-1440x900", {1180, 780}},
        {"infx900", {1180, 780}},
        {"nanx900", {1180, 780}},
        {"1440xinfx900", {1440, 900}},
        {"1e300x1e300", {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Snapshot::windowSize(c.value), c.size) << c.value.value_or("(none)").toStdString();
}

// Three seconds unless a finite number is given; a negative one means no wait.
TEST(Snapshot, DelayValues)
{
    struct Case {
        std::optional<QString> argument;
        double seconds;
    };
    // "--scan" stands for the flag that may follow the path when no delay is given. The "-0" case
    // accepts either zero, since -0.0 and 0.0 compare equal.
    const Case cases[] = {
        {std::nullopt, 3}, {"0.5", 0.5}, {"0", 0},     {"12", 12},   {"--scan", 3}, {"abc", 3},
        {"inf", 3},        {"-inf", 3},  {"nan", 3},   {"-2", 0},    {"-0", 0},     {"1e2", 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Snapshot::delay(c.argument), c.seconds) << c.argument.value_or("(none)").toStdString();
}

TEST(Snapshot, RequestNeedsATabAndAPathAfterShot)
{
    struct Case {
        const char* name;
        QStringList arguments;
        bool on;
    };
    // The tab is matched by its raw value, as in "largeFiles", not by its title or in another
    // letter case. Arguments before "--shot" do not disturb the match.
    const Case cases[] = {
        {"no shot", {kProgram, "clean", "c.png"}, false},
        {"tab only", {kProgram, "--shot", "clean"}, false},
        {"capital tab", {kProgram, "--shot", "Clean", "c.png"}, false},
        {"title instead of raw value", {kProgram, "--shot", "Large Files", "c.png"}, false},
        {"tab and path", {kProgram, "--shot", "clean", "c.png"}, true},
        {"later on the line", {kProgram, "--scan", "--shot", "largeFiles", "l.png", "1"}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Snapshot::request(c.arguments).has_value(), c.on) << c.name;

    const auto plain = Snapshot::request({kProgram, "--shot", "clean", "c.png"});
    // Stops the test here when there is no request, since the lines below dereference the
    // optional.
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->tab, AppTab::clean);
    EXPECT_EQ(plain->pngPath, "c.png");
    EXPECT_EQ(plain->delaySeconds, 3);
    EXPECT_EQ(plain->size, QSize(1180, 780));
    EXPECT_FALSE(plain->scan);

    // A flag right after the path is no delay; the size may come before "--shot".
    const auto scanning =
        Snapshot::request({kProgram, "--size", "1440x900", "--shot", "duplicates", "d.png", "--scan"});
    ASSERT_TRUE(scanning);
    EXPECT_EQ(scanning->tab, AppTab::duplicates);
    EXPECT_EQ(scanning->delaySeconds, 3);
    EXPECT_EQ(scanning->size, QSize(1440, 900));
    EXPECT_TRUE(scanning->scan);
}
