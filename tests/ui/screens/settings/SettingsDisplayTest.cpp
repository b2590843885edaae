/*
 * Checks the pure functions behind the Settings screen: stepping the large-file threshold,
 * deciding which buttons are enabled, and wording the saved data, GitHub, destination and update
 * rows. Inputs are plain values, so no panel is built and no service is asked. The fake home is
 * there for folder paths, which are shown with "~".
 */
#include "ui/screens/settings/SettingsDisplay.h"

#include "engine/common/Format.h"
#include "stores/DiskStore.h"
#include "support/FakeHome.h"
#include "ui/Theme.h"

class SettingsDisplayTest : public FakeHome {};

TEST_F(SettingsDisplayTest, TheStepperMovesOneStepWithinTheEight)
{
    // A step up or down goes to the neighbour in a fixed list: from 500 MB at index 3 that is 300
    // MB below and 750 MB above. At either end the missing neighbour is nullopt. A value between
    // steps is not rounded down: 123'456'789 has no step below, although 100 MB is smaller.
    const struct {
        qint64 threshold;
        int index;
        std::optional<qint64> down;
        std::optional<qint64> up;
    } cases[] = {
        {100'000'000, 0, std::nullopt, 200'000'000},
        {500'000'000, 3, 300'000'000, 750'000'000},
        {5'000'000'000, 7, 2'000'000'000, std::nullopt},
        {123'456'789, 0, std::nullopt, 200'000'000}, // no step: counts as the first
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SettingsDisplay::stepIndex(c.threshold), c.index) << c.threshold;
        EXPECT_EQ(SettingsDisplay::stepDown(c.threshold), c.down) << c.threshold;
        EXPECT_EQ(SettingsDisplay::stepUp(c.threshold), c.up) << c.threshold;
    }
}

TEST_F(SettingsDisplayTest, SavedDataTexts)
{
    // Only a count of exactly 1 takes the singular; 0 is plural.
    EXPECT_EQ(SettingsDisplay::cleanedDetail(0, 0), "0 KB in 0 clean-ups.");
    EXPECT_EQ(SettingsDisplay::cleanedDetail(2'000'000, 1), "2 MB in 1 clean-up.");
    EXPECT_EQ(SettingsDisplay::cleanedDetail(2'000'000, 12), "2 MB in 12 clean-ups.");
    EXPECT_EQ(SettingsDisplay::lastScanDetail(std::nullopt), "Nothing saved yet.");
    // 7'200 seconds back is 2 hours.
    EXPECT_EQ(SettingsDisplay::lastScanDetail(QDateTime::currentDateTimeUtc().addSecs(-7200)),
              "Kept between launches. Last scan 2 h ago.");

    EXPECT_FALSE(SettingsDisplay::resetEnabled(0, 0));
    // One clean-up is enough to allow a reset, even when it freed 0 bytes.
    EXPECT_TRUE(SettingsDisplay::resetEnabled(0, 1));
    // Either a saved scan or a disk index gives something to forget, but a busy state forbids it
    // whatever is saved.
    const struct {
        bool busy, lastScan, index, enabled;
    } forget[] = {{false, false, false, false},
                  {false, false, true, true},
                  {false, true, false, true},
                  {true, true, true, false}};
    for (const auto& c : forget)
        EXPECT_EQ(SettingsDisplay::forgetEnabled(c.busy, c.lastScan, c.index), c.enabled)
            << c.busy << c.lastScan << c.index;
}

TEST_F(SettingsDisplayTest, GitHubAndDestinationTexts)
{
    // The flag tells whose sign-in is used: false marks an account that comes from the gh client.
    EXPECT_EQ(SettingsDisplay::accountBadge("octocat", true), "octocat");
    EXPECT_EQ(SettingsDisplay::accountBadge("octocat", false), QStringLiteral("octocat \u00b7 gh CLI"));
    // Spaces and tabs alone are no token, while blanks around a real one do no harm.
    for (const char* blank : {"", "   ", "\t \t"})
        EXPECT_FALSE(SettingsDisplay::canConnect(blank)) << blank;
    EXPECT_TRUE(SettingsDisplay::canConnect(" ghp_x "));
    EXPECT_EQ(SettingsDisplay::tokenLinkTitle("https://github.com"), "Create a token on github.com");
    EXPECT_EQ(SettingsDisplay::newTokenPage("https://github.com"),
              "https://github.com/settings/tokens/new?scopes=repo&description=Brimwick");

    // Three cases share one folder: not probed yet, probed with success, which is what a default
    // ProbeResult means, and refused. The refusal gives the reason in place of the path.
    const QString folder = path("Backups");
    EXPECT_EQ(SettingsDisplay::destinationStatus(std::nullopt, folder),
              (SettingsDisplay::DestinationStatus {"folder", Theme::accent, "~/Backups"}));
    EXPECT_EQ(SettingsDisplay::destinationStatus(DestinationsStore::ProbeResult {}, folder),
              (SettingsDisplay::DestinationStatus {"checkmark.circle", Theme::green,
                                                   QStringLiteral("Writable \u00b7 ~/Backups")}));
    EXPECT_EQ(SettingsDisplay::destinationStatus(DestinationsStore::ProbeResult {false, "Permission denied"}, folder),
              (SettingsDisplay::DestinationStatus {"xmark.circle", Theme::red, "No access: Permission denied"}));
}

TEST_F(SettingsDisplayTest, AboutTexts)
{
    // One row for each state of the check; only the available one carries a version into its text.
    const struct {
        UpdateCheck check;
        const char* detail;
    } cases[] = {
        {UpdateCheck::idle(), "Asks GitHub for the newest release. Only when you press the button."},
        {UpdateCheck::checking(), "Checking\u2026"},
        {UpdateCheck::current(), "You have the newest version."},
        {UpdateCheck::failed(), "Could not reach GitHub. Try again later."},
        {UpdateCheck::available("2.1.0"), "Version 2.1.0 is out."},
    };
    // The expected texts are char literals and one has an ellipsis, so they are read as UTF-8.
    for (const auto& c : cases)
        EXPECT_EQ(SettingsDisplay::updateDetail(c.check), QString::fromUtf8(c.detail));
    EXPECT_EQ(SettingsDisplay::versionTitle("1.4.0", "37"), "Brimwick 1.4.0 (37)");
    EXPECT_EQ(SettingsDisplay::subtitle("1.4.0"), QStringLiteral("Brimwick 1.4.0 \u00b7 free and open source"));
}
