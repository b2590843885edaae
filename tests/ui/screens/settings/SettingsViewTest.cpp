/*
 * Drives the real SettingsView over an AppState and checks that its panels follow the state, the
 * saved settings and the outside world. GitHub is a local server, command-line tools are fake
 * scripts that can be held at a gate, and folders, permissions and service addresses are set
 * through test hooks. Showing the view starts a GitHub check, so show() waits for it to end before
 * a test looks at anything. Clicks go in as mouse events, then a test either checks at once or
 * runs the event loop until the background work is done.
 */
#include "ui/screens/settings/SettingsView.h"
#include "app/AppState.h"
#include "engine/common/ActivityLog.h"
#include "engine/services/ScheduledScan.h"
#include "engine/services/UsageStats.h"
#include "platform/AtomicFile.h"
#include "platform/Executable.h"
#include "platform/FullDiskAccess.h"
#include "platform/gui/Activation.h"
#include "settings/Settings.h"
#include "stores/DiskStore.h"
#include "support/GitHubFixture.h"
#include "ui/WidgetTest.h"
#include "ui/components/Badge.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"
#include "ui/components/KitToggle.h"
#include "ui/components/LinkButton.h"
#include "ui/components/kit/Transition.h"
#include "ui/screens/settings/AboutPanel.h"
#include "ui/screens/settings/DestinationRow.h"
#include "ui/screens/settings/DestinationsPanel.h"
#include "ui/screens/settings/GeneralPanel.h"
#include "ui/screens/settings/GitHubPanel.h"
#include "ui/screens/settings/PrivacyPanel.h"
#include "ui/screens/settings/SavedDataPanel.h"
#include "ui/screens/settings/ScanningPanel.h"
#include "ui/screens/settings/SettingsDisplay.h"
#include "ui/shell/MenuBarLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

QString shotPath(const QString& name)
{
    const QString folder = QStringLiteral(SHOTS_DIR);
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

// Sends a mouse event to the middle of the widget instead of calling click(), so a disabled button
// ignores it as it would a person's click.
void click(QWidget* widget)
{
    ASSERT_TRUE(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

// The Settings screen on a fake home, with GitHub on a local server that accepts the token
// "good" and a `gh` client whose answers each test sets.
class SettingsViewTest : public GitHubFixture {
protected:
    void SetUp() override
    {
        GitHubFixture::SetUp();
        // The machine's own tools must be out of reach before the fake gh is set up as signed out;
        // otherwise a developer's own sign-in could decide the result.
        onlyFakeToolsAreInstalled();
        signInGh(std::nullopt);
        // Without slides a switch shows its final look at once, which the checks and pictures
        // count on.
        Kit::setAnimationsEnabled(false);
        // One handler plays both services. Anything under /repos/ is the update check and gets
        // release v999.0; every other request is a sign-in check, which succeeds only with the
        // token "good".
        server.setHandler([this](const FakeHttpServer::Request& request) {
            if (request.path.startsWith("/repos/"))
                return FakeHttpServer::Answer::with(200, R"({"tag_name": "v999.0"})");
            return request.headers.value("authorization") == "Bearer good" ? user() : rejected();
        });
    }

    void TearDown() override
    {
        // The view refers to the state and goes first. The folder picker and the animation switch
        // are shared by the whole process, so they are put back for the tests that follow.
        view.reset();
        state.reset();
        DestinationsPanel::setFolderPickerForTesting(std::nullopt);
        Kit::setAnimationsEnabled(true);
        GitHubFixture::TearDown();
    }

    // Makes a new view each time but keeps a state that is already there, so a test can build the
    // screen again over the same state.
    void show(QSize size = {1180, 780})
    {
        if (!state)
            state = std::make_unique<AppState>();
        view = std::make_unique<SettingsView>(*state);
        view->resize(size);
        view->show();
        settle();
    }

    // Waits until no GitHub check runs, then lets the panels take up the result. The limit is
    // generous, since the check may run a tool as a process.
    void settle()
    {
        ASSERT_TRUE(runEventsUntil([&] { return !state->githubChecking(); }, 60000));
        QCoreApplication::processEvents();
    }

    std::unique_ptr<AppState> state;
    std::unique_ptr<SettingsView> view;
};

TEST_F(SettingsViewTest, EachShowingChecksGitHubOnceAtATime)
{
    // A `gh` held until the gate opens: the check started by showing the screen is still running
    // when it shows again.
    addTool("gh", QStringLiteral("echo x >> '%1/gh.log'; %2; exit 1").arg(toolsDir(), gateWait("gh")));
    // Built by hand, because show() would settle and so wait for a check that cannot end until the
    // gate opens.
    state = std::make_unique<AppState>();
    view = std::make_unique<SettingsView>(*state);
    view->show();
    EXPECT_TRUE(state->githubChecking());
    EXPECT_EQ(view->github()->accessory(), GitHubPanel::Accessory::checking);
    // Hidden and shown again while the first check still runs: this must not start a second one.
    view->hide();
    view->show();
    ASSERT_TRUE(openGate("gh"));
    settle();
    // One run for two showings. Once that check has ended, the next showing starts a new one,
    // which makes two.
    EXPECT_EQ(ghCalls().size(), 1);
    EXPECT_EQ(view->github()->accessory(), GitHubPanel::Accessory::notConnected);
    view->hide();
    view->show();
    settle();
    EXPECT_EQ(ghCalls().size(), 2);
}

TEST_F(SettingsViewTest, TheGitHubPanelForGhAForTokenAndARejectedToken)
{
    // An account from the gh client can be used but not disconnected here, so the token form stays
    // and the disconnect button is hidden.
    signInGh(std::pair {QStringLiteral("hubber"), QStringLiteral("42")});
    show();
    GitHubPanel* panel = view->github();
    EXPECT_EQ(panel->accessory(), GitHubPanel::Accessory::connected);
    EXPECT_EQ(panel->badgeText(), QStringLiteral("hubber \u00b7 gh CLI").toUpper()) << "the badge shows it upper-cased";
    EXPECT_TRUE(panel->formShown());
    EXPECT_FALSE(panel->disconnectButton()->isVisible());
    view->grab().save(shotPath("settings-gh-signed-in.png"));

    // Return in the field reaches the sign-in by another way than the button, so a disabled button
    // alone would not stop it. Both ways are checked.
    for (const char* blank : {"", "   ", " \t "}) {
        panel->tokenField()->setText(QString::fromUtf8(blank));
        EXPECT_FALSE(panel->connectButton()->isEnabled()) << blank;
        QTest::keyClick(panel->tokenField(), Qt::Key_Return);
        EXPECT_FALSE(state->githubChecking()) << "Return in a blank field does nothing";
    }
    EXPECT_EQ(panel->tokenField()->echoMode(), QLineEdit::Password);

    // A rejected token leaves the form open for another try, sets the error, and must not reach
    // the secret store.
    panel->tokenField()->setText("bad");
    click(panel->connectButton());
    settle();
    EXPECT_TRUE(panel->formShown());
    EXPECT_TRUE(state->githubError());
    view->grab().save(shotPath("settings-token-rejected.png"));
    EXPECT_TRUE(secrets().contents().isEmpty());

    // The blanks around the token are cut before it is sent and saved: the server accepts only
    // "Bearer good", and the store holds exactly "good".
    panel->tokenField()->setText(" good ");
    QTest::keyClick(panel->tokenField(), Qt::Key_Return);
    settle();
    // The gh client is still signed in as hubber, so this also shows that the user's own token
    // wins over it.
    EXPECT_EQ(panel->badgeText(), "OCTOCAT");
    EXPECT_FALSE(panel->formShown());
    EXPECT_TRUE(panel->disconnectButton()->isVisible());
    EXPECT_EQ(secrets().contents().value("github-token"), "good");
    // The token belongs in the secret store and must not turn up in the plain settings file. That
    // file need not exist, so it is read only if it opens.
    QFile settingsFile(path(".config/brimwick/defaults.json"));
    if (settingsFile.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(settingsFile.readAll().contains("good"));
    }
    view->grab().save(shotPath("settings-token-connected.png"));
}

TEST_F(SettingsViewTest, DestinationsListStatusesAndTheRemoveButton)
{
    show();
    DestinationsPanel* panel = view->destinations();
    EXPECT_TRUE(panel->rows().isEmpty());

    const QString iCloud = makeDir("Library/Mobile Documents/com~apple~CloudDocs");
    const QString writable = makeDir("Backups");
    const QString refused = makeDir("Locked");
    state->addCustomDestination(iCloud); // a user folder that is also the iCloud Drive
    // One entry for each addFolder() below, taken in order; nullopt stands for a dialog that was
    // cancelled.
    QList<std::optional<QString>> picked {writable, std::nullopt, refused};
    DestinationsPanel::setFolderPickerForTesting([&] { return picked.takeFirst(); });
    // Only the probe file is refused, not the folder, so the folder can still be added and its row
    // must show the error that the probe met.
    Platform::setUnwritableForTesting({refused + "/Brimwick Backups/.brimwick-access-probe"});
    panel->addFolder();
    panel->addFolder(); // cancelled
    panel->addFolder();
    QList<DestinationRow*> rows = panel->rows();
    // Three rows: the iCloud folder and the two that were picked. The cancelled pick added none.
    ASSERT_EQ(rows.size(), 3);
    // The folders are probed in the background, and each result arrives on its own.
    ASSERT_TRUE(runEventsUntil([&] { return state->probeResults().size() == 3; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(rows[1]->statusText(), QStringLiteral("Writable \u00b7 ~/Backups"));
    EXPECT_EQ(rows[2]->statusText(), QStringLiteral("No access: ") + qt_error_string(EACCES));
    // The remove button follows the user's own list, also for a folder listed as iCloud Drive.
    EXPECT_TRUE(rows[0]->hasRemoveButton());
    EXPECT_TRUE(rows[1]->hasRemoveButton());
    view->grab().save(shotPath("settings-destinations.png"));

    // Made while the list is on screen, so it shows up only when the list is read again, which the
    // removal below brings about. One folder goes and one comes, so the count stays at three.
    const QString provider = makeDir("Library/CloudStorage/Dropbox");
    click(rows[1]->removeButton());
    // The rows are fetched again, because the removal changed the list and the earlier pointers
    // may no longer be its rows.
    rows = panel->rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1]->statusText(), "~/Library/CloudStorage/Dropbox") << "a row starts with no result";
    // This folder was found on disk and not added by the user, so there is nothing to remove from
    // the user's own list.
    EXPECT_FALSE(rows[1]->hasRemoveButton());
    // The result goes with the folder; kept, it would show an old status if the folder were added
    // again.
    EXPECT_FALSE(state->probeResults().contains(writable));
    Q_UNUSED(provider);
}

TEST_F(SettingsViewTest, NoDestinationsSaysSoWithTheFooter)
{
    show();
    // The fake home has no cloud folder and the user has added none, so the list is empty.
    EXPECT_TRUE(view->destinations()->rows().isEmpty());
    // Only texts on screen are gathered, since a hidden label must not count as shown.
    QStringList shown;
    for (const KitText* text : view->destinations()->findChildren<KitText*>()) {
        if (text->isVisible())
            shown.append(text->text());
    }
    EXPECT_TRUE(shown.contains("No destinations yet"));
    EXPECT_TRUE(shown.contains("Add a folder, such as one a cloud drive keeps in sync."));
    EXPECT_TRUE(shown.contains(QStringLiteral("Projects \u2192 Archive zips a project into one of these.")));
}

TEST_F(SettingsViewTest, TheStepperAndTheSavedData)
{
    show();
    ScanningPanel* scanning = view->scanning();
    DiskStore& disk = state->disk();
    // The last row is no step and counts as the first, so minus is off and plus goes to 200 MB. At
    // 5 GB plus is off, the click does nothing and the value stays.
    const struct {
        qint64 start;
        bool minus, plus;
        qint64 afterPlus;
    } cases[] = {{100'000'000, false, true, 200'000'000},
                 {500'000'000, true, true, 750'000'000},
                 {5'000'000'000, true, false, 5'000'000'000},
                 {123'000'000, false, true, 200'000'000}};
    for (const auto& c : cases) {
        // The saved setting and the live store are both set. In the 5 GB case nothing is saved by
        // the click, so the setting must already hold the value that is expected.
        Settings::shared().setLargeFileThreshold(double(c.start));
        disk.setLargeThreshold(c.start);
        QCoreApplication::processEvents();
        EXPECT_EQ(scanning->minus()->isEnabled(), c.minus) << c.start;
        EXPECT_EQ(scanning->plus()->isEnabled(), c.plus) << c.start;
        click(scanning->plus());
        EXPECT_EQ(disk.largeThreshold(), c.afterPlus) << c.start;
        EXPECT_EQ(Settings::shared().largeFileThreshold(), double(c.afterPlus)) << "saved at once";
    }
    // One step below 500 MB is 300 MB.
    disk.setLargeThreshold(500'000'000);
    click(scanning->minus());
    EXPECT_EQ(scanning->thresholdText(), "300 MB");

    SavedDataPanel* saved = view->savedData();
    // Nothing has been cleaned and nothing is saved, so neither button has anything to do.
    EXPECT_FALSE(saved->resetButton()->isEnabled());
    EXPECT_FALSE(saved->forgetButton()->isEnabled());
    // The button follows the state at once; no events are processed between the record and the
    // check.
    state->recordFreed(3'000'000, true);
    EXPECT_TRUE(saved->resetButton()->isEnabled());
    click(saved->resetButton());
    EXPECT_EQ(state->cleanedAllTime(), 0);
    EXPECT_FALSE(saved->resetButton()->isEnabled());
}

TEST_F(SettingsViewTest, ForgetFollowsTheSavedScanTheDiskIndexAndABusyState)
{
    // Gives the disk measurement a file to find in the fake home.
    makeFile("Documents/report.pdf", 10'000);
    show();
    SavedDataPanel* saved = view->savedData();
    EXPECT_FALSE(saved->forgetButton()->isEnabled()) << "nothing saved";

    // Only a disk measurement saved.
    state->disk().measure();
    ASSERT_TRUE(runEventsUntil([&] { return !state->disk().measuring(); }, 60000));
    QCoreApplication::processEvents();
    // There is an index but no scan, so the enabled button below can be due only to the index.
    ASSERT_TRUE(state->disk().index());
    EXPECT_FALSE(state->lastScan());
    EXPECT_TRUE(saved->forgetButton()->isEnabled());

    // The index is still saved here, so it is the running scan alone that turns the button off.
    state->startScan();
    QCoreApplication::processEvents();
    EXPECT_FALSE(saved->forgetButton()->isEnabled()) << "never while a scan runs";
    ASSERT_TRUE(runEventsUntil([&] { return !state->isBusy(); }, 60000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(saved->forgetButton()->isEnabled());
    // One click drops the saved scan and the disk index alike, which leaves nothing more to
    // forget.
    click(saved->forgetButton());
    EXPECT_FALSE(state->lastScan());
    EXPECT_FALSE(state->disk().index());
    EXPECT_FALSE(saved->forgetButton()->isEnabled());
}

TEST_F(SettingsViewTest, SwitchesShowTheStateFoundAfterTheirWork)
{
    // Holds the work behind the weekly switch at a gate, so the switch can be looked at after the
    // click and before the work is done.
    addTool("systemctl", gateWait("systemctl") + "; exit 0");
    Platform::setExecutablePathForTesting(QStringLiteral("/opt/brimwick/bin/brimwick"));
    show();
    GeneralPanel* general = view->general();

    click(general->weeklyToggle());
    // The switch shows the state as found and not the click, so it stays off for as long as the
    // work is held.
    EXPECT_FALSE(general->weeklyToggle()->isChecked()) << "off until the job's file exists";
    ASSERT_TRUE(openGate("systemctl"));
    ASSERT_TRUE(runEventsUntil([&] { return state->weeklyScanEnabled(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(general->weeklyToggle()->isChecked());
    click(general->weeklyToggle());
    ASSERT_TRUE(runEventsUntil([&] { return !state->weeklyScanEnabled(); }));

    // From here the job's file cannot be written, so turning the switch on must fail.
    Platform::setUnwritableForTesting({ScheduledScan::agentPath()});
    // Counted before the click, so that the line logged by the failure is sure to be seen as new.
    const qsizetype logged = ActivityLog::shared().lines().size();
    click(general->weeklyToggle());
    // The work has ended once it has logged its failure.
    ASSERT_TRUE(runEventsUntil([&] { return ActivityLog::shared().lines().size() > logged; }));
    EXPECT_FALSE(general->weeklyToggle()->isChecked()) << "a write that fails leaves it off";

    // The same rule for the login switch: a refused write leaves it off, and once writing works
    // again the same click turns it on. Its work is done within the click, so no wait is needed.
    Platform::setUnwritableForTesting({path(".config/autostart/com.vantrell.brimwick.desktop")});
    click(general->loginToggle());
    EXPECT_FALSE(general->loginToggle()->isChecked());
    Platform::setUnwritableForTesting({});
    click(general->loginToggle());
    EXPECT_TRUE(general->loginToggle()->isChecked());

    // The tray label shares the state with the view, so a switch in Settings must change its
    // tooltip without the event loop running in between.
    MenuBarLabel tray(*state);
    EXPECT_FALSE(tray.toolTip().isEmpty());
    const QString withFigure = tray.toolTip();
    click(general->freeSpaceToggle());
    EXPECT_FALSE(Settings::shared().menuBarShowsFreeSpace());
    EXPECT_NE(tray.toolTip(), withFigure) << "the figure goes at once";
}

// The free-space reading publishes the state every few seconds: a switch whose value did not
// change does not move, not even for the first frame of a slide.
TEST_F(SettingsViewTest, SwitchesHoldStillAcrossPublishesThatChangeNothing)
{
    // Set before the view is built, since the statistics switch is there only when its service has
    // an address.
    ServiceAddresses::setUsageBaseForTesting(QStringLiteral("https://usage.example"));
    show();
    const QList<KitToggle*> toggles = view->findChildren<KitToggle*>();
    // At least the weekly, login, free-space and statistics switches, so the comparison below
    // cannot pass on an empty list.
    ASSERT_GE(toggles.size(), 4);
    // Draws each switch as it looks at this moment; two such lists are equal only if no pixel
    // moved.
    const auto looks = [&] {
        QList<QImage> images;
        for (KitToggle* toggle : toggles)
            images.append(toggle->grab().toImage());
        return images;
    };
    // Taken at rest with animations off. They are then turned on, so that a slide started by
    // mistake would show as a different picture.
    const QList<QImage> settled = looks();
    Kit::setAnimationsEnabled(true);
    for (int publish = 0; publish < 10; ++publish) {
        // Both signals are sent with no value changed, which is what a periodic reading does.
        emit state->changed();
        emit Settings::shared().changed();
        ASSERT_EQ(looks(), settled) << "publish " << publish;
    }
}

TEST_F(SettingsViewTest, TheAccessRowIsReadAgainWhenBrimwickBecomesActive)
{
    // Set before show(), so the first reading finds no access. The later change says nothing by
    // itself; it is the signal that makes the panel read again.
    Platform::setFullDiskAccessForTesting(false);
    show();
    EXPECT_FALSE(view->scanning()->hasFullAccess());
    Platform::setFullDiskAccessForTesting(true);
    emit Platform::Activation::shared().becameActive();
    EXPECT_TRUE(view->scanning()->hasFullAccess());
}

TEST_F(SettingsViewTest, PrivacyAndAbout)
{
    // The addresses must be named before show(), because the view decides by them what to offer.
    ServiceAddresses::setUsageBaseForTesting(QStringLiteral("https://usage.example"));
    ServiceAddresses::setRepositoryForTesting(QStringLiteral("acme"), QStringLiteral("brimwick"));
    show();
    KitToggle* usage = view->privacy()->usageToggle();
    EXPECT_FALSE(usage->isChecked());
    click(usage);
    EXPECT_TRUE(usage->isChecked());
    EXPECT_TRUE(Settings::shared().usageStatsEnabled());
    click(usage);
    EXPECT_FALSE(usage->isChecked());
    // On, off and on again: the queue must still begin with the install event and then the open
    // event. Events after those two are left out of the comparison.
    click(usage);
    QStringList names;
    for (const QJsonObject& event : UsageStats::pendingEvents())
        names.append(event.value("n").toString());
    EXPECT_EQ(names.mid(0, 2), (QStringList {"$install", "$open"}));

    AboutPanel* about = view->about();
    // The click puts the check into its running state at once and turns the button off, so a
    // second check cannot be started. The answer arrives later through the event loop.
    click(about->checkButton());
    EXPECT_EQ(about->check(), UpdateCheck::checking());
    EXPECT_FALSE(about->checkButton()->isEnabled());
    ASSERT_TRUE(runEventsUntil([&] { return about->check().state != UpdateCheck::Case::checking; }));
    // The server's tag is v999.0; the leading v is dropped, and the number is high enough to count
    // as newer than the running version.
    EXPECT_EQ(about->check(), UpdateCheck::available("999.0"));
    EXPECT_EQ(about->updateDetail(), "Version 999.0 is out.");
    EXPECT_TRUE(about->downloadButton()->isVisible());
    view->grab().save(shotPath("settings-update-available.png"));
}

// A service whose address this build does not name is not offered, and the texts say so: no
// update check, no statistics switch and no facts about sending, no link to a page that is not
// named. Named, each is offered.
TEST_F(SettingsViewTest, ServicesWithNoAddressAreNotOffered)
{
    // A button counts as offered only if it is visible; one that exists but is hidden does not.
    const auto offered = [this](const QString& title) {
        for (const QAbstractButton* button : view->findChildren<QAbstractButton*>()) {
            if (button->text() == title && button->isVisible())
                return true;
        }
        return false;
    };
    const QStringList services {"Report a problem",  "Check for updates",          "GitHub", "Website", "Licence",
                                "Request a cleaner", "Read the code that sends it"};

    // All three are cleared before the view is built, whatever an earlier test or the build had
    // set.
    ServiceAddresses::setRepositoryForTesting(QString(), QString());
    ServiceAddresses::setWebsiteForTesting(QString());
    ServiceAddresses::setUsageBaseForTesting(QString());
    show();
    for (const QString& title : services)
        EXPECT_FALSE(offered(title)) << title.toStdString();
    // The switch is not made at all: the accessor gives null, not a hidden widget.
    EXPECT_FALSE(view->privacy()->usageToggle());
    EXPECT_TRUE(ScreenProbe::shows(*view, SettingsDisplay::usageStatsNotSet));
    EXPECT_TRUE(ScreenProbe::shows(*view, SettingsDisplay::updateCheckNotSet));
    for (const QString& text : ScreenProbe::shownTexts(*view))
        EXPECT_FALSE(text.startsWith("Sent when on")) << "nothing is sent, so no fact says what is";
    view->grab().save(shotPath("settings-services-not-set.png"));

    // The old view goes before the addresses change. show() then keeps the same state and builds a
    // new view, so any difference comes from the addresses alone.
    view.reset();
    ServiceAddresses::setRepositoryForTesting(QStringLiteral("acme"), QStringLiteral("brimwick"));
    ServiceAddresses::setWebsiteForTesting(QStringLiteral("https://brimwick.example"));
    ServiceAddresses::setUsageBaseForTesting(QStringLiteral("https://usage.example"));
    show();
    for (const QString& title : services)
        EXPECT_TRUE(offered(title)) << title.toStdString();
    // With an address the switch exists again, and the note that it is not set is gone.
    EXPECT_TRUE(view->privacy()->usageToggle());
    EXPECT_FALSE(ScreenProbe::shows(*view, SettingsDisplay::usageStatsNotSet));
}
