#include "engine/ai/SizeEach.h"
#include "engine/clean/Engine.h"
#include "support/FakeHome.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

class SizeEach : public FakeHome {};

TEST_F(SizeEach, MeasuresEveryPathAsItsOwnDuWould)
{
    makeFile("a/data", 300'000);
    makeFile("b/data", 100'000);
    // The same file in two folders counts in both, as two separate runs count it.
    makeFile("shared/one", 200'000);
    QDir().mkpath(path("linked"));
    ASSERT_EQ(
        ::link(QFile::encodeName(path("shared/one")).constData(), QFile::encodeName(path("linked/one")).constData()),
        0);
    // A name with a line feed and a tab is read exactly, not as a second record.
    const QString odd = makeDir("odd\n12\tname");
    makeFile("odd\n12\tname/data", 50'000);
    makeFile("plain/data", 50'000);

    const QStringList paths {path("a"), path("missing"), path("b"), path("shared"), path("linked")};
    QList<qint64> expected;
    for (const QString& p : paths)
        expected.append(Engine::size({p}));
    EXPECT_EQ(Engine::sizeEach(paths), expected);
    EXPECT_GE(expected[0], 300'000);
    EXPECT_EQ(expected[1], 0);
    EXPECT_EQ(expected[3], expected[4]);
    EXPECT_EQ(Engine::sizeEach({odd, path("a")}), QList<qint64>({Engine::size({path("plain")}), expected[0]}));
    EXPECT_TRUE(Engine::sizeEach({}).isEmpty());
}

TEST_F(SizeEach, TakesOnlyWellFormedRecordsOfThePathsAskedFor)
{
    const QString a = makeDir("a");
    const QString b = makeDir("b");
    const QString c = makeDir("c");
    addTool("du",
            QStringLiteral(R"(printf '7\t%1\0'
printf '5\t/elsewhere\0'
printf '99999999999999999999\t%2\0'
printf 'x3\t%3\0'
printf '3\t%3\0'
printf 'du: cannot read directory\n')")
                .arg(a, b, c));
    EXPECT_EQ(Engine::sizeEach({a, b, c}), QList<qint64>({7 * 1024, 0, 3 * 1024}));
}
