#pragma once

#include "ui/WidgetTest.h"

#include "app/AppState.h"
#include "engine/apps/History.h"
#include "platform/FullDiskAccess.h"
#include "stores/AIStore.h"
#include "stores/AppsStore.h"
#include "stores/DiskStore.h"
#include "stores/DuplicatesStore.h"
#include "support/Bundles.h"
#include "support/EventLoop.h"
#include "ui/shell/ContentView.h"

#include "ui/components/ElidedText.h"
#include "ui/components/KitText.h"
#include "ui/components/kit/DrawnWords.h"
#include "ui/components/kit/KitRows.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QGuiApplication>

#include <functional>
#include <string>

// What a screen draws, as the accessibility tests compare it with what a screen reader is told.
namespace ReaderProbe {

// The words a text, or a widget that paints its own (a button's are its own account), shows.
inline QString wordsOf(const QWidget* widget)
{
    if (const auto* text = qobject_cast<const KitText*>(widget))
        return text->text();
    if (const auto* text = qobject_cast<const ElidedText*>(widget))
        return text->text();
    const auto* drawn = qobject_cast<const DrawnWords*>(widget);
    if (drawn && !qobject_cast<const QAbstractButton*>(widget))
        return drawn->drawnWords().join(u' ');
    return {};
}

// The button or row a widget is drawn on, if any.
inline QWidget* drawnOn(const QWidget* widget)
{
    for (QWidget* above = widget->parentWidget(); above && !above->isWindow(); above = above->parentWidget()) {
        if (qobject_cast<QAbstractButton*>(above) || Kit::isRow(above))
            return above;
    }
    return nullptr;
}

// Whether a reader could listen: the offscreen platform has no bridge to one, and elsewhere a
// bridge turns on once it has reached the reader's bus; waiting for it once is enough.
inline bool readerCanListen()
{
    static bool triedInVain = QGuiApplication::platformName() == QLatin1String("offscreen");
    QAccessible::setActive(true);
    if (!triedInVain) {
        runEventsUntil([] { return QAccessible::isActive(); }, 5000);
        triedInVain = !QAccessible::isActive();
    }
    return QAccessible::isActive();
}

} // namespace ReaderProbe

// A home with something for every screen: the Trash and two caches (the catalog), a project
// with build output, a large file, two copies of one file, an application and the leftovers of
// one since removed, with the hint that asks for access to sandboxed data.
// The whole window is built and every scan of the screenshot mode runs, as on the fake home a
// person looks at.
class AccessibilityTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        makeFile(".local/share/Trash/files/old.bin", 200'000);
        makeFile(".gradle/caches/modules-2/a.bin", 300'000);
        makeFile(".npm/_cacache/content-v2/b.bin", 120'000);
        makeFile("code/app/package.json", QByteArray("{}"));
        makeFile("code/app/node_modules/pkg/index.js", 300'000);
        makeAllocatedFile("Downloads/installer.iso", 120 * 1024 * 1024);
        makeFile("Downloads/photo.jpg", QByteArray(400'000, 'p'));
        makeFile("Desktop/photo copy.jpg", QByteArray(400'000, 'p'));
        qputenv("BRIMWICK_TEST_APPS_ROOT", QFile::encodeName(path("root")));
        TestBundles::makeBundleWithID(path("root/Applications/Editor.app"), "com.acme.editor");
        makeFile("root/Applications/Editor.app/Contents/MacOS/payload", 40'000);
        AppScanner::saveHistory({{"com.gone.tool", "Gone Tool", QDateTime::currentDateTimeUtc().addDays(-3)}});
        makeFile("Library/Caches/com.gone.tool/data", 1000);
        Platform::setFullDiskAccessForTesting(false);
        QAccessible::setActive(true);
    }

    void TearDown() override
    {
        QAccessible::installUpdateHandler(nullptr);
        QAccessible::setActive(false);
        WidgetTest::TearDown();
    }

    // Builds the whole window on `state`, runs every scan, and has `look` at each screen in turn.
    void onEveryScreenAfterScans(AppState& state, const std::function<void(ContentView&, const std::string&)>& look)
    {
        ContentView view(state);
        view.resize(1180, 780);
        view.show();
        scanAll(state);
        for (AppTab tab : AppTabs::allCases) {
            state.setTab(tab);
            ScreenProbe::settle();
            look(view, toRaw(tab).toStdString());
        }
    }

    void scanAll(AppState& state)
    {
        state.disk().setLargeThreshold(DiskStore::thresholdSteps.front());
        state.startScan();
        state.disk().measure();
        state.apps().scan();
        state.ai().scanDisk();
        state.scanDuplicates();
        ASSERT_TRUE(runEventsUntil([&] {
            return !state.isBusy() && !state.disk().measuring() && state.apps().scanned() && state.ai().diskScanned()
                && state.duplicates().dupScanned();
        }));
        ScreenProbe::settle();
    }
};
