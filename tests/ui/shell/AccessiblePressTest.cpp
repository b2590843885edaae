#include "app/AppState.h"
#include "engine/ai/AICatalog.h"
#include "engine/common/Background.h"
#include "engine/common/Format.h"
#include "engine/disk/DiskIndex.h"
#include "platform/RunningApplications.h"
#include "stores/AIStore.h"
#include "stores/AppsStore.h"
#include "stores/DestinationsStore.h"
#include "stores/DiskStore.h"
#include "support/Bundles.h"
#include "support/EventLoop.h"
#include "support/OllamaFiles.h"
#include "ui/WidgetTest.h"
#include "ui/components/ActionMenu.h"
#include "ui/screens/ai/AIView.h"
#include "ui/screens/apps/AppListPanel.h"
#include "ui/screens/apps/AppsView.h"
#include "ui/screens/clean/CleanView.h"
#include "ui/screens/largefiles/LargeFilesView.h"
#include "ui/screens/projects/ProjectRow.h"
#include "ui/screens/projects/ProjectsView.h"
#include "ui/screens/settings/DestinationsPanel.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

using namespace ScreenProbe;

namespace {

enum class Answer { goAhead, cancel, closeTheScreen, goAheadAfterAnotherTick };

struct Param {
    int screen;
    Answer answer;
};

// The dialogs open over `root` or anything inside it: alerts and pickers.
QList<QDialog*> openDialogs(const QWidget& root)
{
    QList<QDialog*> open;
    for (QDialog* dialog : root.findChildren<QDialog*>()) {
        if (dialog->isVisible())
            open.append(dialog);
    }
    return open;
}

// Presses a menu's item as an assistive tool does, through the item's accessibility action.
bool pressMenuItem(QMenu& menu, const QString& title)
{
    QAccessibleInterface* items = QAccessible::queryAccessibleInterface(&menu);
    for (int i = 0; items && i < items->childCount(); ++i) {
        QAccessibleInterface* item = items->child(i);
        if (item && item->text(QAccessible::Name) == title && item->actionInterface()) {
            item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            return true;
        }
    }
    return false;
}

// The alert's going-ahead button: the one right of the cancelling one.
KitButton* goingAhead(QDialog& alert)
{
    KitButton* rightmost = nullptr;
    for (KitButton* button : alert.findChildren<KitButton*>()) {
        if (!rightmost || button->x() > rightmost->x())
            rightmost = button;
    }
    return rightmost;
}

} // namespace

// Each screen whose button asks before it acts, pressed as an assistive tool presses it: the
// press returns with the question open and nothing done, a second press opens no second question,
// the answer decides, and neither a screen closed while its question is open nor a yes to ticks
// that changed under the question does anything.
class AccessiblePressTest : public WidgetTest, public ::testing::WithParamInterface<Param> {
public:
    using FakeHome::makeAllocatedFile;
    using FakeHome::makeDir;
    using FakeHome::makeFile;
    using FakeHome::path;

    // One screen, from the home it needs to the outcome its question decides.
    struct Screen {
        const char* name;
        // Makes what the screen acts on and the screen itself, ready for the press; none when it
        // could not get there.
        std::function<std::unique_ptr<QWidget>(AccessiblePressTest&)> open;
        // Presses what leads to the question; false when the control was not there to press.
        std::function<bool(AccessiblePressTest&, QWidget&)> press;
        // Whether what a yes does has been done.
        std::function<bool(AccessiblePressTest&)> done;
        // The press itself asks, so a second press while the question is open must open no other.
        bool pressAsks = true;
        // Ticks one more item while the question is open, as an assistive tool can; none where the
        // question names what it acts on.
        std::function<void(AccessiblePressTest&)> tickAnother = nullptr;
        // Goes ahead in the open dialog; an alert's going-ahead button by default.
        std::function<void(AccessiblePressTest&, QDialog&)> goAhead
            = [](AccessiblePressTest&, QDialog& alert) { EXPECT_TRUE(pressAccessibly(goingAhead(alert))); };
    };

    static const QList<Screen>& screens();

    void tickTask(const QString& id)
    {
        for (const CleanupTask& task : state->tasks()) {
            if (task.id == id)
                state->toggle(task);
        }
    }

    void tickModel(const QString& name)
    {
        for (const AIItem& item : ai->allItems()) {
            if (item.name == name)
                ai->toggle(item);
        }
    }

    std::unique_ptr<AppState> state;
    std::unique_ptr<AIStore> ai;
    QString target;

protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        ConfirmAlert::setAnswerForTesting(std::nullopt);
    }

    void TearDown() override
    {
        view.reset();
        ScreenProbe::settle();
        // The steps use the stores: none may still run when they go.
        Background::pool().waitForDone();
        ai.reset();
        state.reset();
        WidgetTest::TearDown();
    }

    std::unique_ptr<QWidget> view;
};

const QList<AccessiblePressTest::Screen>& AccessiblePressTest::screens()
{
    static const QList<Screen> all {
        {"Clean",
         [](AccessiblePressTest& test) -> std::unique_ptr<QWidget> {
             test.makeFile("code/app/package.json", QByteArray("{}"));
             test.makeFile("code/app/node_modules/pkg/index.js", 300'000);
             test.makeFile(".local/share/Trash/files/old.bin", 200'000);
             test.target = test.path("code/app/node_modules");
             test.state = std::make_unique<AppState>();
             auto view = std::make_unique<CleanView>(*test.state);
             test.state->startScan();
             if (!runEventsUntil([&] { return test.state->phase() == AppPhase::review; }))
                 return nullptr;
             test.tickTask("node-modules");
             return view;
         },
         [](AccessiblePressTest& test, QWidget& view) {
             return pressAccessibly(button(view, "Clean " + Format::bytes(test.state->selectedJunk())));
         },
         [](AccessiblePressTest& test) { return !QFileInfo::exists(test.target); }, true,
         [](AccessiblePressTest& test) { test.tickTask("trash"); }},
        {"AI",
         [](AccessiblePressTest& test) -> std::unique_ptr<QWidget> {
             AICatalog::setSystemApplicationsForTesting(test.makeDir("../SystemApplications"));
             const QString store = test.path(".ollama/models");
             // A tool is listed from 1 MB on.
             OllamaFiles::blob(store, OllamaFiles::digest('a'), 1'200'000);
             OllamaFiles::blob(store, OllamaFiles::digest('b'), 1'200'000);
             test.target = OllamaFiles::manifest(store, "m/latest", {OllamaFiles::digest('a')});
             OllamaFiles::manifest(store, "n/latest", {OllamaFiles::digest('b')});
             test.state = std::make_unique<AppState>();
             test.ai = std::make_unique<AIStore>(nullptr, [] { return AILiveSample {}; });
             auto view = std::make_unique<AIView>(*test.ai, test.state->monitor());
             view->show();
             if (!runEventsUntil([&] { return test.ai->diskScanned(); }))
                 return nullptr;
             test.tickModel("m:latest");
             return view;
         },
         [](AccessiblePressTest&, QWidget& view) { return pressAccessibly(button(view, "Move to Trash")); },
         [](AccessiblePressTest& test) { return !QFileInfo::exists(test.target); }, true,
         [](AccessiblePressTest& test) { test.tickModel("n:latest"); }},
        {"LargeFiles",
         [](AccessiblePressTest& test) -> std::unique_ptr<QWidget> {
             test.target = test.makeAllocatedFile("big.mov", 24'416 * 4096);
             const QString other = test.makeAllocatedFile("mid.iso", 24'415 * 4096);
             DiskIndex index;
             index.roots = {FolderNode {test.home(), "~", 0, 0, true, std::nullopt}};
             index.largeFiles = {{test.target, 24'416 * 4096, QFileInfo(test.target).lastModified()},
                                 {other, 24'415 * 4096, QFileInfo(other).lastModified()}};
             writeDiskCache(DiskStore::cachePath(), index);
             test.state = std::make_unique<AppState>();
             test.state->disk().setLargeThreshold(100'000'000);
             test.state->disk().toggleFile(test.target);
             return std::make_unique<LargeFilesView>(test.state->disk());
         },
         [](AccessiblePressTest&, QWidget& view) { return pressAccessibly(button(view, "Move to Trash")); },
         [](AccessiblePressTest& test) { return !QFileInfo::exists(test.target); }, true,
         [](AccessiblePressTest& test) { test.state->disk().toggleFile(test.path("mid.iso")); }},
        {"Apps",
         [](AccessiblePressTest& test) -> std::unique_ptr<QWidget> {
             qputenv("BRIMWICK_TEST_APPS_ROOT", QFile::encodeName(test.path("root")));
             Platform::setProcRootForTesting(test.makeDir("proc"));
             test.target = TestBundles::makeBundleWithID(test.path("root/Applications/Editor.app"), "com.acme.editor");
             test.makeFile("root/Applications/Editor.app/Contents/MacOS/payload", 40'000);
             test.state = std::make_unique<AppState>();
             AppsStore& apps = test.state->apps();
             apps.scan();
             if (!runEventsUntil([&] { return !apps.scanning(); }, 60000))
                 return nullptr;
             apps.toggleApp(test.target);
             return std::make_unique<AppsView>(apps, false);
         },
         [](AccessiblePressTest&, QWidget& view) {
             return pressAccessibly(static_cast<AppsView&>(view).listPanel()->uninstallButton());
         },
         [](AccessiblePressTest& test) { return !QFileInfo::exists(test.target); }},
        {"SettingsAddFolder",
         [](AccessiblePressTest& test) -> std::unique_ptr<QWidget> {
             test.target = test.makeDir("Backups");
             test.state = std::make_unique<AppState>();
             return std::make_unique<DestinationsPanel>(test.state->destinations());
         },
         [](AccessiblePressTest&, QWidget& view) { return pressAccessibly(button(view, "Add folder")); },
         [](AccessiblePressTest& test) {
             const QList<CloudDestination>& listed = test.state->destinations().cloudDestinations();
             return std::any_of(listed.cbegin(), listed.cend(),
                                [&](const CloudDestination& destination) { return destination.path == test.target; });
         },
         true, nullptr,
         [](AccessiblePressTest& test, QDialog& dialog) {
             auto* picker = qobject_cast<QFileDialog*>(&dialog);
             ASSERT_TRUE(picker);
             // The person opens the folder and takes the one shown.
             picker->setDirectory(test.target);
             // What the picker's accepting button does.
             dialog.accept();
         }},
        // The follow-up of an archive: the press archives, and the question comes once it is done.
        {"ProjectsArchiveOffer",
         [](AccessiblePressTest& test) -> std::unique_ptr<QWidget> {
             test.makeFile("code/demo/package.json", QByteArray("{}"));
             test.target = test.path("code/demo");
             test.state = std::make_unique<AppState>();
             test.state->addCustomDestination(test.makeDir("Drive"));
             test.state->scanProjects();
             if (!runEventsUntil([&] { return !test.state->projectsStore().projectsScanning(); }))
                 return nullptr;
             return std::make_unique<ProjectsView>(*test.state);
         },
         [](AccessiblePressTest&, QWidget& view) {
             const QList<ProjectRow*> rows = static_cast<ProjectsView&>(view).rows();
             return rows.size() == 1 && pressMenuItem(*rows.front()->menu()->menu(), "Archive to Drive");
         },
         [](AccessiblePressTest& test) { return !QFileInfo::exists(test.target); }, false},
    };
    return all;
}

TEST_P(AccessiblePressTest, ThePressReturnsWithTheQuestionOpenAndTheAnswerDecides)
{
    const Screen& screen = screens().at(GetParam().screen);
    view = screen.open(*this);
    ASSERT_TRUE(view);
    view->resize(1180, 728);
    view->show();
    ScreenProbe::settle();
    ASSERT_FALSE(screen.done(*this));

    // A question run in a loop of its own keeps the event loop inside the press, or inside the
    // event that opened it: it is answered from there, and the test fails.
    QTimer heldUp;
    heldUp.setSingleShot(true);
    QObject::connect(&heldUp, &QTimer::timeout, [this] {
        const QList<QDialog*> open = openDialogs(*view);
        if (open.isEmpty())
            return;
        ADD_FAILURE() << "the question held up the press or the event loop";
        for (QDialog* dialog : open)
            dialog->reject();
    });
    heldUp.start(15'000);
    ASSERT_TRUE(screen.press(*this, *view));
    EXPECT_FALSE(screen.done(*this)) << "nothing is done before the answer";
    ASSERT_TRUE(runEventsUntil([&] { return !openDialogs(*view).isEmpty(); }));
    heldUp.stop();
    EXPECT_FALSE(screen.done(*this));

    if (screen.pressAsks) {
        ASSERT_TRUE(screen.press(*this, *view));
        ScreenProbe::settle();
        EXPECT_EQ(openDialogs(*view).size(), 1) << "a second press opened a second question";
    }
    ASSERT_EQ(openDialogs(*view).size(), 1);
    const QPointer<QDialog> dialog = openDialogs(*view).front();

    switch (GetParam().answer) {
    case Answer::goAhead:
        screen.goAhead(*this, *dialog);
        ASSERT_TRUE(runEventsUntil([&] { return screen.done(*this); }));
        ASSERT_TRUE(runEventsUntil([&] { return dialog.isNull(); }));
        ScreenProbe::settle();
        EXPECT_TRUE(openDialogs(*view).isEmpty()) << "a question came again after the answer";
        break;
    case Answer::cancel:
        QTest::keyClick(dialog, Qt::Key_Escape);
        // The dialog goes once the flow that awaited it has had its answer.
        ASSERT_TRUE(runEventsUntil([&] { return dialog.isNull(); }));
        ScreenProbe::settle();
        EXPECT_TRUE(openDialogs(*view).isEmpty()) << "a question came again after the answer";
        EXPECT_FALSE(screen.done(*this));
        break;
    case Answer::goAheadAfterAnotherTick:
        screen.tickAnother(*this);
        screen.goAhead(*this, *dialog);
        ASSERT_TRUE(runEventsUntil([&] { return dialog.isNull(); }));
        ScreenProbe::settle();
        runEventsUntilIdle({&Background::pool()});
        EXPECT_FALSE(screen.done(*this)) << "what was not confirmed was acted on";
        break;
    case Answer::closeTheScreen:
        view.reset();
        EXPECT_TRUE(dialog.isNull()) << "the question outlived its screen";
        ScreenProbe::settle();
        runEventsUntilIdle({&Background::pool()});
        EXPECT_FALSE(screen.done(*this));
        break;
    }
}

namespace {

std::vector<Param> everyScreenAndAnswer()
{
    std::vector<Param> params;
    for (int screen = 0; screen < AccessiblePressTest::screens().size(); ++screen) {
        for (Answer answer : {Answer::goAhead, Answer::cancel, Answer::closeTheScreen})
            params.push_back({screen, answer});
        if (AccessiblePressTest::screens().at(screen).tickAnother)
            params.push_back({screen, Answer::goAheadAfterAnotherTick});
    }
    return params;
}

std::string nameOf(const Param& param)
{
    const char* answers[] = {"GoAhead", "Cancel", "CloseTheScreen", "GoAheadAfterAnotherTick"};
    return std::string(AccessiblePressTest::screens().at(param.screen).name) + "_" + answers[int(param.answer)];
}

// How a case is named in failures and in the test runner's list.
void PrintTo(const Param& param, std::ostream* out)
{
    *out << nameOf(param);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(EveryQuestion, AccessiblePressTest, ::testing::ValuesIn(everyScreenAndAnswer()),
                         [](const ::testing::TestParamInfo<Param>& info) { return nameOf(info.param); });
