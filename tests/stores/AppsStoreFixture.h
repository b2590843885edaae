#pragma once

#include "engine/apps/History.h"
#include "engine/apps/SeenApp.h"
#include "engine/apps/SurveyFixture.h"
#include "engine/clean/Support.h"
#include "stores/AppsStore.h"
#include "support/EventLoop.h"

#include <QDir>

// A fake home with applications and a history for the applications store: bundles in the fake
// "/Applications" with files of known size, ~/Library entries, gone applications.
class AppsStoreFixture : public SurveyFixture {
protected:
    // A bundle with the identifier and a payload of `bytes` bytes; returns its path.
    QString addApp(const QString& name, const QString& bundleID, qint64 bytes = 4096)
    {
        const QString bundle = TestBundles::makeBundleWithID(systemApp(name + ".app"), bundleID);
        makeFile(bundle.mid(home().size() + 1) + "/Contents/MacOS/payload", bytes);
        return bundle;
    }

    // Gone applications the history remembers, seen installed `daysAgo` days back.
    static void remember(const QList<std::pair<QString, QString>>& idsAndNames, int daysAgo = 3)
    {
        QList<SeenApp> seen;
        const QDateTime when
            = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - daysAgo * 86400, Qt::UTC);
        for (const auto& [id, name] : idsAndNames)
            seen.append({id, name, when});
        AppScanner::saveHistory(seen);
    }

    static void scanToEnd(AppsStore& store)
    {
        store.scan();
        ASSERT_TRUE(runEventsUntil([&store] { return !store.scanning(); }, 60000));
    }

    // Runs the confirmation the last request built, to the end.
    static void confirm(AppsStore& store)
    {
        ASSERT_TRUE(store.confirmation());
        store.perform(*store.confirmation());
        ASSERT_TRUE(runEventsUntil([&store] { return !store.removing() && !store.scanning(); }, 60000));
    }

    static const AppInfo* find(const AppsStore& store, const QString& path)
    {
        for (const AppInfo& app : store.apps()) {
            if (app.path == path)
                return &app;
        }
        return nullptr;
    }

    // Counts what the central state would hear of freed bytes.
    struct FreedReports {
        QList<qint64> amounts;
        QObject receiver;
        FreedReports()
        {
            QObject::connect(&FreedNotifier::shared(), &FreedNotifier::brimwickFreed, &receiver,
                             [this](qint64 bytes) { amounts.append(bytes); });
        }
    };

    static QStringList pathsOf(const QList<AppInfo>& apps)
    {
        QStringList paths;
        for (const AppInfo& app : apps)
            paths.append(app.path);
        return paths;
    }
};
