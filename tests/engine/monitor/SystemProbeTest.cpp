/*
 * Checks the probes for model name, kernel counters, memory pressure, GPU, network and battery
 * against files that the tests write under `proc` and `sys` through the fixture's `system`. A test
 * writes the files, calls a probe and compares the result; files stay between steps, so loops over
 * cases remove or overwrite what the previous case left. Grouping by executable path works on
 * strings alone and needs no files. The last test resets `system` and looks at the running
 * machine, where only plausibility can be checked.
 */
#include "engine/monitor/SystemProbe.h"
#include "support/SystemFixture.h"

#include <QCoreApplication>
#include <QMap>

using SystemProbe::Pressure;

namespace {
class SystemProbeTest : public SystemFixture {};
} // namespace

TEST_F(SystemProbeTest, ModelNameTakesTheFirstFirmwareFieldThatNamesAModel)
{
    const QString fallback = QStringLiteral("Computer");
    // Fields are tried in the order device tree, product name, product version. Text in
    // parentheses is cut and blanks are trimmed, so " (rev 2)" leaves nothing and the product name
    // is used. Placeholder texts and bytes that are not UTF-8 count as no name. In the 20XW0055GE
    // rows the product name is a code, so the version is taken for that vendor, and a blank
    // version gives the fallback rather than the code. Lengths are given where the data holds
    // NULs, because a `QByteArray` made from a plain literal stops at the first one.
    const struct {
        std::optional<QByteArray> deviceTree, productName, productVersion, vendor;
        QString expected;
    } cases[] = {
        {QByteArray("Raspberry Pi 4 Model B Rev 1.4\0\0", 33), "Ignored", {}, {}, "Raspberry Pi 4 Model B Rev 1.4"},
        {QByteArray("Board (2019)\0", 13), {}, {}, {}, "Board"},
        {QByteArray(" (rev 2)"), "Desk 800\n", {}, {}, "Desk 800"},
        {QByteArray(" (M1)"), {}, {}, {}, fallback},
        {{}, "OptiPlex 7090\n", {}, "Dell Inc.\n", "OptiPlex 7090"},
        {{}, "  Book Pro 14 (Intel)  \n", {}, {}, "Book Pro 14"},
        {{}, "20XW0055GE\n", "ThinkPad X1 Carbon Gen 9\n", "LENOVO\n", "ThinkPad X1 Carbon Gen 9"},
        {{}, "20XW0055GE\n", "\n", "LENOVO\n", fallback},
        {{}, "System Product Name\n", {}, {}, fallback},
        {{}, "To be filled by O.E.M.\n", {}, {}, fallback},
        {{}, "Default string\n", {}, {}, fallback},
        {{}, "\n", {}, {}, fallback},
        {{}, "Caf\xe9 PC\n", {}, {}, fallback}, // not UTF-8
        {{}, {}, {}, {}, fallback},
    };
    for (const auto& c : cases) {
        // A field that is unset in this case must be absent on disk, not left over from the case
        // before.
        system->remove("sys");
        if (c.deviceTree)
            system->write("sys/firmware/devicetree/base/model", *c.deviceTree);
        if (c.productName)
            system->write("sys/class/dmi/id/product_name", *c.productName);
        if (c.productVersion)
            system->write("sys/class/dmi/id/product_version", *c.productVersion);
        if (c.vendor)
            system->write("sys/class/dmi/id/sys_vendor", *c.vendor);
        EXPECT_EQ(SystemProbe::modelName(), c.expected)
            << c.deviceTree.value_or("-").constData() << " / " << c.productName.value_or("-").constData();
    }
}

TEST_F(SystemProbeTest, KernelCountersAndTheirNeutralValues)
{
    // Nothing written yet: every probe gives its neutral value.
    EXPECT_FALSE(SystemProbe::bootTime());
    EXPECT_FALSE(SystemProbe::cpuTicks());
    // The load average has no empty state; its neutral value is three zeros.
    EXPECT_EQ(SystemProbe::loadAverage(), (std::array<double, 3> {0, 0, 0}));
    EXPECT_FALSE(SystemProbe::memoryUsed());
    EXPECT_FALSE(SystemProbe::swapUsed());
    EXPECT_EQ(SystemProbe::pressure(), Pressure::normal);
    EXPECT_FALSE(SystemProbe::gpuUtilization());
    EXPECT_FALSE(SystemProbe::networkBytes());
    EXPECT_FALSE(SystemProbe::battery());
    EXPECT_TRUE(SystemProbe::allPids().isEmpty());

    // The fields after "cpu" are user, nice, system, idle, I/O wait, irq, softirq, steal, guest
    // and guest nice. Busy is 10 + 20 + 30 + 6 + 7 + 8 = 81. The last two, 9 and 10, are left out
    // because Linux already counts guest time in user and nice. The "cpu0" line must not be added,
    // since the first line is the sum over the processors.
    system->write("proc/stat", "cpu  10 20 30 400 50 6 7 8 9 10\ncpu0 1 1 1 1 1 1 1 1 1 1\nintr 5\nbtime 1700000000\n");
    system->write("proc/loadavg", "0.52 1.25 2.00 3/456 7890\n");
    // Used memory is the total less what is available, 16,000,000 - 4,000,000 = 12,000,000 kB;
    // going by MemFree would give 15,000,000. Swap is 2,000,000 - 1,500,000 = 500,000 kB. The
    // kernel's kB is 1024 bytes.
    system->write("proc/meminfo",
                  "MemTotal:       16000000 kB\nMemFree:         1000000 kB\n"
                  "MemAvailable:    4000000 kB\nSwapTotal:       2000000 kB\nSwapFree:        1500000 kB\n");
    EXPECT_EQ(SystemProbe::bootTime(), QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
    // busy = user + nice + system + irq + softirq + steal; idle and I/O wait are free time.
    EXPECT_EQ(SystemProbe::cpuTicks(), (SystemProbe::CpuTicks {81, 81 + 400 + 50}));
    EXPECT_EQ(SystemProbe::loadAverage(), (std::array<double, 3> {0.52, 1.25, 2.0}));
    EXPECT_EQ(SystemProbe::memoryUsed(), 12'000'000LL * 1024);
    EXPECT_EQ(SystemProbe::memoryTotal(), 16'000'000LL * 1024);
    EXPECT_EQ(SystemProbe::swapUsed(), 500'000LL * 1024);

    // Both files are now cut short: a "cpu" line with three fields and a load average with two
    // numbers must give the neutral value, not a result from the fields that are there.
    system->write("proc/stat", "cpu  10 20 30\nbtime 0\n");
    system->write("proc/loadavg", "0.52 1.25\n");
    EXPECT_FALSE(SystemProbe::bootTime()) << "a boot time of 0 is no boot time";
    EXPECT_FALSE(SystemProbe::cpuTicks());
    EXPECT_EQ(SystemProbe::loadAverage(), (std::array<double, 3> {0, 0, 0})) << "never a partial list";
    // One bad number spoils the whole list. "nan" and "inf" can parse as doubles and 1e999 is
    // beyond a double's range, so a check that the text parses is not enough; negative loads are
    // refused too.
    for (const char* unreadable : {"nan inf 1.0 1/2 3\n", "0.5 -1 0.5 1/2 3\n", "0.5 0.5 -inf 1/2 3\n",
                                   "0.5 0.5 x 1/2 3\n", "1e999 0 0 1/2 3\n"}) {
        system->write("proc/loadavg", unreadable);
        EXPECT_EQ(SystemProbe::loadAverage(), (std::array<double, 3> {0, 0, 0})) << unreadable;
    }
}

TEST_F(SystemProbeTest, PressureFromTheTenSecondStallAverages)
{
    // Only avg10 counts, and the limit is 10 inclusive: 9.99 stays normal even with avg60 at 50.
    // "some" at 10 or more gives a warning, and "full" at 10 or more makes it critical. Without a
    // "full" line, even 35.10 stays a warning.
    const struct {
        QByteArray file;
        Pressure expected;
    } cases[] = {
        {"some avg10=0.00 avg60=0.00 avg300=0.00 total=0\nfull avg10=0.00 avg60=0.00 avg300=0.00 total=0\n",
         Pressure::normal},
        {"some avg10=9.99 avg60=50.00 avg300=0.00 total=0\nfull avg10=9.99 avg60=0.00 avg300=0.00 total=0\n",
         Pressure::normal},
        {"some avg10=10.00 avg60=0.00 avg300=0.00 total=0\nfull avg10=9.99 avg60=0.00 avg300=0.00 total=0\n",
         Pressure::warning},
        {"some avg10=35.10 avg60=0.00 avg300=0.00 total=0\nfull avg10=10.00 avg60=0.00 avg300=0.00 total=0\n",
         Pressure::critical},
        {"some avg10=35.10 avg60=0.00 avg300=0.00 total=0\n", Pressure::warning},
        {"garbage\n", Pressure::normal},
    };
    for (const auto& c : cases) {
        system->write("proc/pressure/memory", c.file);
        EXPECT_EQ(SystemProbe::pressure(), c.expected) << c.file.constData();
    }
}

TEST_F(SystemProbeTest, BusiestGpuOfTheCardsThatReport)
{
    // 120 percent is capped, giving 1.0. `card0-DP-1` is a connector of card0, not a card, and its
    // 100 must be ignored; that shows once card1 drops to 7 and the answer is 0.35, from card0.
    system->write("sys/class/drm/card0/device/gpu_busy_percent", "35\n");
    system->write("sys/class/drm/card1/device/gpu_busy_percent", "120\n");
    system->write("sys/class/drm/card0-DP-1/device/gpu_busy_percent", "100\n");
    EXPECT_EQ(SystemProbe::gpuUtilization(), 1.0);
    system->write("sys/class/drm/card1/device/gpu_busy_percent", "7\n");
    EXPECT_EQ(SystemProbe::gpuUtilization(), 0.35);
    // A card that reports 0 is a real reading and gives 0.0, while the unreadable "n/a" of card1
    // is skipped.
    system->write("sys/class/drm/card0/device/gpu_busy_percent", "0\n");
    system->write("sys/class/drm/card1/device/gpu_busy_percent", "n/a\n");
    EXPECT_EQ(SystemProbe::gpuUtilization(), 0.0);
    // This leaves card1 with "n/a" and the connector with 100, neither of which counts as a
    // report.
    system->remove("sys/class/drm/card0/device/gpu_busy_percent");
    EXPECT_FALSE(SystemProbe::gpuUtilization()) << "no card reports: no figure, not 0";
}

TEST_F(SystemProbeTest, NetworkCountsOnlyAdaptersBackedByADevice)
{
    // The first number after the colon is bytes received and the ninth is bytes sent. The eth0 row
    // has no space after its colon, so splitting at blanks alone would join the name and the 123.
    system->write("proc/net/dev",
                  "Inter-|   Receive                                                |  Transmit\n"
                  " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo "
                  "colls carrier compressed\n"
                  "    lo: 5000 5 0 0 0 0 0 0 5000 5 0 0 0 0 0 0\n"
                  "  eth0:123 1 0 0 0 0 0 0 77 1 0 0 0 0 0 0\n"
                  "wlan0: 1000 1 0 0 0 0 0 0 2000 1 0 0 0 0 0 0\n"
                  "docker0: 9000 1 0 0 0 0 0 0 9000 1 0 0 0 0 0 0\n"
                  " veth1a: 9000 1 0 0 0 0 0 0 9000 1 0 0 0 0 0 0\n"
                  "  wg0: 9000 1 0 0 0 0 0 0 9000 1 0 0 0 0 0 0\n");
    // Writing a file below `device` creates that directory, which is what marks an adapter as
    // backed by hardware.
    for (const char* adapter : {"eth0", "wlan0"})
        system->write(QStringLiteral("sys/class/net/%1/device/uevent").arg(adapter), "");
    // These adapters exist in `sys/class/net` but have no `device` entry, so their bytes must stay
    // out of the sum. Tunnel and bridge traffic would otherwise be counted again on top of the
    // adapter that carries it.
    for (const char* virtualOne : {"lo", "docker0", "veth1a", "wg0"})
        system->write(QStringLiteral("sys/class/net/%1/uevent").arg(virtualOne), "");
    EXPECT_EQ(SystemProbe::networkBytes(), (SystemProbe::NetworkBytes {123 + 1000, 77 + 2000}));
}

TEST_F(SystemProbeTest, BatteryOfTheMachineItself)
{
    struct Supply {
        QString name;
        QMap<QString, QByteArray> attributes;
    };
    // Starts from a present, discharging battery. `insert` replaces values under keys that already
    // exist, so a case can override the status or presence as well as add attributes.
    const auto battery = [](QMap<QString, QByteArray> extra) {
        QMap<QString, QByteArray> attributes {{"type", "Battery\n"}, {"present", "1\n"}, {"status", "Discharging\n"}};
        attributes.insert(extra);
        return attributes;
    };
    const QMap<QString, QByteArray> mainsOnline {{"type", "Mains\n"}, {"online", "1\n"}};
    const QMap<QString, QByteArray> mainsOffline {{"type", "Mains\n"}, {"online", "0\n"}};
    // The charge is now / full in percent: 2 / 3 gives 67, 1 / 200 is 0.5 and rounds to 1, and 120
    // / 100 is capped at 100. Without that pair `capacity` is used, and a full value of 0 gives no
    // battery rather than a division by zero. The second expected value is true for status
    // Charging. The third needs status Discharging and no online supply, so a charger of type
    // Mains or USB turns it false. A cycle count of 0 is treated as unknown, and supplies with
    // scope Device are passed over.
    const struct {
        const char* what;
        QList<Supply> supplies;
        std::optional<SystemProbe::Battery> expected;
    } cases[] = {
        {"energy",
         {{"BAT0", battery({{"energy_now", "2\n"}, {"energy_full", "3\n"}, {"cycle_count", "412\n"}})}},
         SystemProbe::Battery {67, false, true, 412}},
        {"half rounds away from zero",
         {{"BAT0", battery({{"charge_now", "1\n"}, {"charge_full", "200\n"}})}},
         SystemProbe::Battery {1, false, true, {}}},
        {"above full",
         {{"BAT0", battery({{"energy_now", "120\n"}, {"energy_full", "100\n"}})}},
         SystemProbe::Battery {100, false, true, {}}},
        {"capacity only, cycle count 0",
         {{"BAT0", battery({{"capacity", "42\n"}, {"cycle_count", "0\n"}, {"status", "Charging\n"}})}},
         SystemProbe::Battery {42, true, false, {}}},
        {"maximum 0", {{"BAT0", battery({{"energy_now", "50\n"}, {"energy_full", "0\n"}})}}, std::nullopt},
        {"empty bay", {{"BAT0", battery({{"present", "0\n"}, {"capacity", "80\n"}})}}, std::nullopt},
        {"a mouse", {{"hidpp_battery_0", battery({{"scope", "Device\n"}, {"capacity", "80\n"}})}}, std::nullopt},
        {"mouse first, then the machine's",
         {{"a_mouse", battery({{"scope", "Device\n"}, {"capacity", "10\n"}})},
          {"BAT1", battery({{"scope", "System\n"}, {"capacity", "90\n"}})}},
         SystemProbe::Battery {90, false, true, {}}},
        {"first battery wins",
         {{"BAT0", battery({{"capacity", "30\n"}})}, {"BAT1", battery({{"capacity", "90\n"}})}},
         SystemProbe::Battery {30, false, true, {}}},
        {"discharging on mains (a full battery held back)",
         {{"AC", mainsOnline}, {"BAT0", battery({{"capacity", "100\n"}})}},
         SystemProbe::Battery {100, false, false, {}}},
        {"mains unplugged",
         {{"AC", mainsOffline}, {"BAT0", battery({{"capacity", "70\n"}})}},
         SystemProbe::Battery {70, false, true, {}}},
        {"USB-C charger",
         {{"BAT0", battery({{"capacity", "70\n"}})}, {"ucsi-source-psy-1", {{"type", "USB\n"}, {"online", "1\n"}}}},
         SystemProbe::Battery {70, false, false, {}}},
        {"full, not discharging",
         {{"BAT0", battery({{"capacity", "100\n"}, {"status", "Full\n"}})}},
         SystemProbe::Battery {100, false, false, {}}},
        {"a desktop", {{"AC", mainsOnline}}, std::nullopt},
    };
    for (const auto& c : cases) {
        // The whole directory goes, because a charger or battery from the case before would change
        // this one's answer.
        system->remove("sys/class/power_supply");
        for (const Supply& supply : c.supplies) {
            for (auto attribute = supply.attributes.cbegin(); attribute != supply.attributes.cend(); ++attribute)
                system->write("sys/class/power_supply/" + supply.name + '/' + attribute.key(), attribute.value());
        }
        EXPECT_EQ(SystemProbe::battery(), c.expected) << c.what;
    }
}

TEST_F(SystemProbeTest, ProcessGroupsFromTheExecutablePathAlone)
{
    // The expected values are the group's id, its name and the application path, if there is one.
    // The outermost `.app` directory wins, so Simulator inside Xcode belongs to Xcode. A component
    // such as `Foo.app.bundle` gives a "clone:" id without a path, which
    // `ProcessTable::mergeClones` can later join to the application of that name. Other paths
    // become "cli:" plus the last component, so git from two directories is one group. The suffix
    // is case sensitive, and repeated slashes collapse.
    const struct {
        QString executable;
        SystemProbe::Grouping expected;
    } cases[] = {
        {"/Applications/Safari.app/Contents/MacOS/Safari",
         {"/Applications/Safari.app", "Safari", QStringLiteral("/Applications/Safari.app")}},
        {"/Applications/Xcode.app/Contents/Developer/Applications/Simulator.app/Contents/MacOS/Simulator",
         {"/Applications/Xcode.app", "Xcode", QStringLiteral("/Applications/Xcode.app")}},
        {"/private/var/folders/x/Foo.app.bundle/Contents/MacOS/Foo", {"clone:Foo", "Foo", std::nullopt}},
        {"/usr/bin/git", {"cli:git", "git", std::nullopt}},
        {"/opt/homebrew/bin/git", {"cli:git", "git", std::nullopt}},
        {"/", {"cli:/", "/", std::nullopt}},
        {"", {"cli:", "", std::nullopt}},
        {"/Applications/Thing.APP/x", {"cli:x", "x", std::nullopt}},
        {"//opt//Zed.app//zed", {"/opt/Zed.app", "Zed", QStringLiteral("/opt/Zed.app")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemProbe::group(c.executable), c.expected) << c.executable.toStdString();
}

TEST_F(SystemProbeTest, LiveSystemGivesPlausibleFigures)
{
    // From here the probes read the real system instead of the fixture's files.
    system.reset();
    EXPECT_FALSE(SystemProbe::modelName().isEmpty());
    // Asserted, not just expected, because the next line dereferences the optional.
    ASSERT_TRUE(SystemProbe::bootTime());
    EXPECT_LT(*SystemProbe::bootTime(), QDateTime::currentDateTimeUtc());
    ASSERT_TRUE(SystemProbe::cpuTicks());
    EXPECT_LE(SystemProbe::cpuTicks()->busy, SystemProbe::cpuTicks()->total);
    // A missing figure becomes 0 and fails: no used memory fails this line, and no total fails the
    // next.
    EXPECT_GT(SystemProbe::memoryUsed().value_or(0), 0);
    EXPECT_LT(SystemProbe::memoryUsed().value_or(0), SystemProbe::memoryTotal().value_or(0));
    // The test's own process is certain to be running, so its id must be in the list.
    EXPECT_TRUE(SystemProbe::allPids().contains(qint32(QCoreApplication::applicationPid())));
}
