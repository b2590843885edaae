#include "engine/ai/SizeEach.h"
#include "engine/clean/Engine.h"
#include "support/FakeHome.h"

#include <QFile>

#include <unistd.h>

class SizeEach : public FakeHome {};

// Each path measures what a `du -sk` of it alone gives, whatever it is measured with: a file
// with two names inside one entry counts once, a file linked from two entries counts in both.
TEST_F(SizeEach, MeasuresEveryPathAsItsOwnDuWould)
{
    makeFile("a/data", 300'000);
    makeFile("b/data", 100'000);
    makeFile("pair/weights", 3'000'000);
    ASSERT_TRUE(hardLink("pair/weights", "pair/again/weights"));
    makeFile("shared/one", 200'000);
    ASSERT_TRUE(hardLink("shared/one", "linked/one"));
    // A name with a line feed and a tab is measured as itself.
    const QString odd = makeDir("odd\n12\tname");
    makeFile("odd\n12\tname/data", 50'000);
    ASSERT_EQ(::symlink(QFile::encodeName(path("a")).constData(), QFile::encodeName(path("to-a")).constData()), 0);

    const QStringList paths {path("a"),    path("missing"), path("b"),
                             path("pair"), path("shared"),  path("linked"),
                             odd,          path("to-a"),    path("pair/weights")};
    QList<qint64> alone;
    for (const QString& each : paths)
        alone.append(Engine::size({each}));
    EXPECT_EQ(Engine::sizeEach(paths), alone);
    EXPECT_EQ(Engine::sizeEach(QList<QString>(paths.crbegin(), paths.crend())),
              QList<qint64>(alone.crbegin(), alone.crend()));

    EXPECT_GE(alone[0], 300'000);
    EXPECT_EQ(alone[1], 0);
    EXPECT_LT(alone[3], alone[8] + 100'000) << "the pair inside one entry counts once";
    EXPECT_EQ(alone[4], alone[5]) << "a file in two entries counts in each";
    EXPECT_LT(Engine::sizeEach({path("to-a")}).first(), alone[0]) << "a link is not followed";
    EXPECT_TRUE(Engine::sizeEach({}).isEmpty());
}
