#include "engine/common/Outcome.h"
#include "support/FakeHome.h"

class OutcomeTest : public FakeHome {};

// The line is the kind's tag, the display form of the path and the detail; a command outcome
// has its text instead of a path. The message is the line without its tag.
TEST_F(OutcomeTest, LinesAndMessages)
{
    using Kind = Outcome::Kind;
    Outcome nothingRemoved = Outcome::failed(path("x"), " — removed 0 items (3 locked/failed)");
    nothingRemoved.shownAs = Kind::done;
    struct Case {
        Outcome outcome;
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {Outcome::done(path("a")), "[done] ~/a", "~/a"},
        {Outcome::done(path("c"), " — removed 3 items"), "[done] ~/c — removed 3 items", "~/c — removed 3 items"},
        {Outcome::skipped(path("c"), " (nothing to remove)"), "[skip] ~/c (nothing to remove)",
         "~/c (nothing to remove)"},
        {Outcome::failed(path("b"), " — Permission denied"), "[fail] ~/b — Permission denied",
         "~/b — Permission denied"},
        {Outcome::trashed(path("d")), "[trash] ~/d", "~/d"},
        {Outcome::command(Kind::skipped, "npm not installed"), "[skip] npm not installed", "npm not installed"},
        {Outcome::command(Kind::failed, "npm cache clean --force ERR"), "[fail] npm cache clean --force ERR",
         "npm cache clean --force ERR"},
        {nothingRemoved, "[done] ~/x — removed 0 items (3 locked/failed)", "~/x — removed 0 items (3 locked/failed)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.outcome.line(), c.line);
        EXPECT_EQ(c.outcome.message(), c.message);
    }
    EXPECT_EQ(linesOf({Outcome::trashed(path("d")), Outcome::done(path("a"))}),
              QStringList({"[trash] ~/d", "[done] ~/a"}));
}
