#include "engine/apps/AppSurvey.h"
#include "SurveyFixture.h"
#include "engine/apps/History.h"
#include "engine/common/Background.h"
#include "support/Threads.h"

#include <QThreadPool>

#include <future>

using TestBundles::makeBundle;
using TestBundles::xmlWithStrings;

// The survey on a machine with one or two cores, where Qt's global pool has that many threads.
class AppSurveyPoolTest : public SurveyFixture {
protected:
    void SetUp() override
    {
        SurveyFixture::SetUp();
        // Far enough ahead that what the test makes now is past the orphans' date rule, so their
        // dates are read.
        now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() + 10 * 86400, Qt::UTC);
    }

    // The survey benchmark's home, scaled down: applications of a few makers, each maker with
    // folders of its own in ~/Library holding a folder per application, applications of the
    // history that are gone, and entries of makers nobody installed.
    void makeHome() const
    {
        for (int app = 0; app < 24; ++app) {
            const QString vendor = QStringLiteral("Vendor%1").arg(app % 4);
            const QString id = QStringLiteral("com.vendor%1.app%2").arg(app % 4).arg(app);
            const QString name = QStringLiteral("App %1").arg(app);
            makeBundle(systemApp(name + ".app"),
                       xmlWithStrings({{"CFBundleIdentifier", id}, {"CFBundleName", vendor + " " + name}}));
            makeFile("Library/Preferences/" + id + ".plist", 1);
            makeDir("Library/Caches/" + id);
            makeDir("Library/Application Support/" + vendor + "/" + name);
            makeDir("Library/Caches/" + vendor + "/" + name);
        }
        QList<SeenApp> history;
        for (int gone = 0; gone < 6; ++gone) {
            const QString id = QStringLiteral("com.gone%1.tool").arg(gone);
            history.append({id, QStringLiteral("Gone Tool %1").arg(gone), QDateTime::fromSecsSinceEpoch(1'700'000'000)});
            makeDir("Library/Caches/" + id);
        }
        AppScanner::saveHistory(history);
        const char* const folders[] = {"Caches", "Application Support", "Saved Application State", "HTTPStorages"};
        for (int orphan = 0; orphan < 40; ++orphan) {
            makeDir(QStringLiteral("Library/%1/com.maker%2.product").arg(QLatin1String(folders[orphan % 4])).arg(orphan));
            makeFile(QStringLiteral("Library/Preferences/io.tool%1.cli.plist").arg(orphan), 1);
        }
    }

    AppSurvey survey() const
    {
        AppScanner::SurveyContext context(roots, now);
        return AppScanner::survey(true, context);
    }

    QDateTime now;
};

// With the global pool limited to one or two threads, the survey ends and finds what it finds
// with every thread, whether it runs as the store runs it (a step of the flows' own pool) or on
// a thread of that same global pool.
TEST_F(AppSurveyPoolTest, EndsWithOneOrTwoPoolThreadsAndFindsTheSame)
{
    makeHome();
    const AppSurvey expected = survey();
    ASSERT_EQ(expected.apps.size(), 24);
    EXPECT_TRUE(expected.apps.at(0).files.contains(library("Application Support/Vendor0/App 0")))
        << expected.apps.at(0).files.join('\n').toStdString();
    EXPECT_EQ(expected.leftovers.size(), 6 + 40); // the gone tools' entries, then the makers', dated
    EXPECT_EQ(expected.skipped.size(), 40); // the command-line tools', held back by their names

    QThreadPool& global = *QThreadPool::globalInstance();
    struct Case {
        int poolThreads;
        QThreadPool* runsOn;
    };
    for (const Case& c : {Case {1, &Background::pool()}, Case {2, &Background::pool()}, Case {1, &global},
                          Case {2, &global}}) {
        const std::string what = std::to_string(c.poolThreads) + " pool threads, on "
            + (c.runsOn == &global ? "the global pool" : "the flows' pool");
        ThreadsTest::GlobalPoolThreads limit(c.poolThreads);
        std::future<AppSurvey> result = ThreadsTest::startOn(*c.runsOn, [this] { return survey(); });
        const bool ended = ThreadsTest::endsInTime(result);
        limit.restore();
        EXPECT_TRUE(ended) << what;
        EXPECT_EQ(result.get(), expected) << what;
    }
}
