#pragma once

#include "engine/apps/Roots.h"
#include "platform/RunningApplications.h"
#include "support/Bundles.h"
#include "support/FakeHome.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

// A fake home with its own "/Applications" and "/System/" (below ~/root) and an empty process
// table: only this program runs.
class SurveyFixture : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        qputenv("BRIMWICK_TEST_APPS_ROOT", QFile::encodeName(path("root")));
        Platform::setProcRootForTesting(makeDir("proc"));
        roots = AppScanner::Roots::current();
    }

    // The path of `relative` in the system's Applications folder.
    QString systemApp(const QString& relative) const { return roots.applications + '/' + relative; }
    QString userApp(const QString& relative) const { return roots.userApplications + '/' + relative; }
    QString library(const QString& relative) const { return path("Library/" + relative); }

    // Sets the entry's own modification time (a link's, not its target's).
    static void setModified(const QString& path, qint64 secondsSince1970, long nanoseconds = 0)
    {
        const struct timespec times[2] = {{secondsSince1970, nanoseconds}, {secondsSince1970, nanoseconds}};
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0)
            << path.toStdString();
    }

    AppScanner::Roots roots;
};
