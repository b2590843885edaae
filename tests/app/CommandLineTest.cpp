/*
 * Runs tables of argument lists through CommandLine: first the helpers that pick out a flag's
 * value, a window size and a delay, then parse, which gathers screenshot, mode and folder settings
 * into one object. The lists include the program itself as first element, like argv. Most cases
 * probe the edges, such as flags without values, other letter case, repeated flags and numbers
 * that are not finite. Only the folder test needs a fake home, because it expands a tilde.
 */
#include "app/CommandLine.h"
#include "support/FakeHome.h"

namespace {

const QString kProgram = QStringLiteral("/usr/bin/brimwick");

} // namespace

// The following argument is returned as it stands, even if it looks like a flag itself. The
// optional keeps two cases apart: nothing after the flag gives nullopt, while an empty argument
// gives an empty string.
TEST(CommandLine, ValueIsTheArgumentAfterTheFirstExactMatch)
{
    struct Case {
        const char* name;
        QStringList arguments;
        std::optional<QString> value;
    };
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
        EXPECT_EQ(CommandLine::valueAfter("--disk-mode", c.arguments), c.value) << c.name;
}

// Two finite numbers above 0 between lower-case x's make the size; anything else is 1180 x 780.
// A piece that is not such a number is dropped as a word would be.
TEST(CommandLine, SizeValues)
{
    struct Case {
        std::optional<QString> value;
        QSize size;
    };
    // Exactly two usable numbers must remain after the split at x. "1440xabcx900" loses abc and
    // still has two, "0x900" keeps only 900, and "1440x900x2" has three, so the last two fall back
    // to the default. Fractions are rounded, 1440.6 to 1441, and huge sides are capped at 2^24 -
    // 1, which is 16777215.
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
        {"1e300x1e300", {(1 << 24) - 1, (1 << 24) - 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandLine::windowSize(c.value), c.size) << c.value.value_or("(none)").toStdString();
}

// Three seconds unless a finite number is given; a negative one means no wait.
TEST(CommandLine, DelayValues)
{
    struct Case {
        std::optional<QString> argument;
        double seconds;
    };
    // Finiteness is decided before the sign: "-inf" falls back to 3, while the finite "-2" is
    // raised to 0. "--scan" is in the table because a flag may stand where the delay would.
    const Case cases[] = {
        {std::nullopt, 3}, {"0.5", 0.5}, {"0", 0},   {"12", 12}, {"--scan", 3}, {"abc", 3},
        {"inf", 3},        {"-inf", 3},  {"nan", 3}, {"-2", 0},  {"-0", 0},     {"1e2", 100},
    };
    // Exact comparison is fine here, as 0.5 and the whole numbers have exact double forms; -0 also
    // equals 0.
    for (const Case& c : cases)
        EXPECT_EQ(CommandLine::delay(c.argument), c.seconds) << c.argument.value_or("(none)").toStdString();
}

TEST(CommandLine, RequestNeedsATabAndAPathAfterShot)
{
    struct Case {
        const char* name;
        QStringList arguments;
        bool on;
    };
    // The tab must be spelled as its raw value, "largeFiles" and not the title "Large Files", with
    // matching case. An unknown tab turns the screenshot off altogether instead of choosing
    // another tab.
    const Case cases[] = {
        {"no shot", {kProgram, "clean", "c.png"}, false},
        {"tab only", {kProgram, "--shot", "clean"}, false},
        {"capital tab", {kProgram, "--shot", "Clean", "c.png"}, false},
        {"title instead of raw value", {kProgram, "--shot", "Large Files", "c.png"}, false},
        {"tab and path", {kProgram, "--shot", "clean", "c.png"}, true},
        {"later on the line", {kProgram, "--scan", "--shot", "largeFiles", "l.png", "1"}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandLine::parse(c.arguments).screenshot.has_value(), c.on) << c.name;

    const auto plain = CommandLine::parse({kProgram, "--shot", "clean", "c.png"}).screenshot;
    // The lines below dereference the optional, so the test must stop here if it is empty.
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->tab, AppTab::clean);
    EXPECT_EQ(plain->pngPath, "c.png");
    EXPECT_EQ(plain->delaySeconds, 3);
    EXPECT_EQ(plain->size, QSize(1180, 780));
    EXPECT_FALSE(plain->scan);

    // A flag right after the path is no delay; the size may come before "--shot".
    const auto scanning
        = CommandLine::parse({kProgram, "--size", "1440x900", "--shot", "duplicates", "d.png", "--scan"}).screenshot;
    ASSERT_TRUE(scanning);
    EXPECT_EQ(scanning->tab, AppTab::duplicates);
    // "--scan" sits in the delay's place, is not a number and so gives the default 3, yet it still
    // counts as the scan flag below.
    EXPECT_EQ(scanning->delaySeconds, 3);
    EXPECT_EQ(scanning->size, QSize(1440, 900));
    EXPECT_TRUE(scanning->scan);
}

// Which program runs: the two command-line modes before the window, the headless scan first;
// any non-interactive flag makes the run non-interactive, even one missing its values.
TEST(CommandLine, ModesAndInteractiveRuns)
{
    using Mode = CommandLine::Mode;
    struct Case {
        QStringList arguments;
        Mode mode;
        bool interactive;
        bool appsReport;
    };
    // Scan-notify wins over measure in either order, so the mode depends on a fixed priority and
    // not on position. In "--disk-mode --shot" the second argument is the value of the first and
    // still makes the run non-interactive. Flags in the wrong case are ignored, which leaves an
    // ordinary interactive window.
    const Case cases[] = {
        {{kProgram}, Mode::window, true, false},
        {{kProgram, "--measure"}, Mode::measure, false, false},
        {{kProgram, "--scan-notify", "--measure"}, Mode::scanNotify, false, false},
        {{kProgram, "--measure", "--scan-notify"}, Mode::scanNotify, false, false},
        {{kProgram, "--shot"}, Mode::window, false, false},
        {{kProgram, "--apps-report"}, Mode::window, false, true},
        {{kProgram, "--disk-mode", "--shot"}, Mode::window, false, false},
        {{kProgram, "--Shot", "--MEASURE"}, Mode::window, true, false},
    };
    for (const Case& c : cases) {
        const CommandLine line = CommandLine::parse(c.arguments);
        const std::string shown = c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.mode, c.mode) << shown;
        EXPECT_EQ(line.interactive, c.interactive) << shown;
        EXPECT_EQ(line.appsReport, c.appsReport) << shown;
    }
    // "Test Box" is a single argument, so its space must survive unchanged.
    const CommandLine values = CommandLine::parse({kProgram, "--machine-name", "Test Box", "--disk-mode", "map"});
    EXPECT_EQ(values.machineName, "Test Box");
    EXPECT_EQ(values.diskMode, "map");
}

// A fixture of its own, because the expected folders depend on home() and must not follow the real
// home of whoever runs the tests.
class CommandLineMeasure : public FakeHome {};

TEST_F(CommandLineMeasure, TheFolderIsTheArgumentAfterTheFirstMeasureStandardised)
{
    // Standardising expands the tilde, drops a trailing slash and resolves dots and double
    // slashes. A relative path stays relative: "a/./b/../c/" becomes "a/c" and is not joined to
    // the working directory. "~other/x" is left as it is, since only the user's own tilde is
    // expanded. A flag after --measure is taken as the folder, and with no argument there is none.
    const std::pair<QStringList, std::optional<QString>> cases[] = {
        {{"brimwick", "--measure"}, std::nullopt},
        {{"brimwick", "--measure", "~/Downloads/"}, home() + "/Downloads"},
        {{"brimwick", "--measure", "~"}, home()},
        {{"brimwick", "--measure", "a/./b/../c/"}, "a/c"},
        {{"brimwick", "--measure", "/tmp/../usr//lib"}, "/usr/lib"},
        {{"brimwick", "--measure", "x", "--measure", "y"}, "x"},
        {{"brimwick", "--measure", "--shot"}, "--shot"},
        {{"brimwick", "--measure", "~other/x"}, "~other/x"},
    };
    for (const auto& [arguments, folder] : cases)
        EXPECT_EQ(CommandLine::parse(arguments).measureFolder, folder) << arguments.join(' ').toStdString();
}
