/*
 * Reads and writes named values in the user defaults store and signals each change. Getters go
 * straight to the store, so no value is cached here. Setters and the forget methods go through
 * write() or remove(), which pass the store's result to saved(); that one place tracks failure and
 * emits the signals. A method that touches several keys therefore signals once per key, not once
 * for the group.
 */
#include "settings/Settings.h"

#include "platform/Defaults.h"

#include <QCoreApplication>

namespace {

// These strings are the names the values are stored under, so changing one leaves the value
// already saved under the old name unread.
const QString kCleanedAllTime = QStringLiteral("cleanedAllTimeBytes");
const QString kCleanUps = QStringLiteral("cleanUps");
const QString kLastScanSizes = QStringLiteral("lastScanSizes");
const QString kLastScanDate = QStringLiteral("lastScanDate");
const QString kMenuBarShowsFreeSpace = QStringLiteral("menuBarShowsFreeSpace");
const QString kLargeFileThreshold = QStringLiteral("largeFileThreshold");
const QString kAIDiskScannedAt = QStringLiteral("aiDiskScannedAt");
const QString kCustomDestinations = QStringLiteral("customDestinations");
const QString kUsageEnabled = QStringLiteral("usageStatsEnabled");
const QString kUsageInstall = QStringLiteral("usageStatsInstall");
const QString kUsageInstallSent = QStringLiteral("usageStatsInstallSent");
const QString kUsageSequence = QStringLiteral("usageStatsSequence");

} // namespace

Settings& Settings::shared()
{
    // The first caller may be on a worker thread. An object can only be pushed to another thread
    // from the one it lives in, so the move happens here, inside the initializer, before anyone
    // else can get the pointer. Without an application object it stays on the creating thread.
    static Settings* settings = [] {
        auto* created = new Settings;
        // Views connect to it; its signal must come from the main thread's object.
        if (QCoreApplication* app = QCoreApplication::instance())
            created->moveToThread(app->thread());
        return created;
    }();
    return *settings;
}

void Settings::write(const QString& key, const QVariant& value)
{
    saved(Platform::Defaults::set(key, value));
}

void Settings::remove(const QString& key)
{
    saved(Platform::Defaults::remove(key));
}

void Settings::saved(bool ok)
{
    // The exchange is atomic, so of two threads failing at once only one sees the earlier false
    // and reports. For writes that fail, fail, succeed and fail, notSaved is sent on the first and
    // the fourth.
    const bool wasFailing = failing_.exchange(!ok);
    if (!ok && !wasFailing)
        emit notSaved(Platform::Defaults::filePath());
    // Sent after a failed write too, so a listener must read the value again rather than assume it
    // was stored.
    emit changed();
}

double Settings::cleanedAllTimeBytes() const
{
    return Platform::Defaults::doubleValue(kCleanedAllTime);
}

void Settings::setCleanedAllTimeBytes(double bytes)
{
    write(kCleanedAllTime, bytes);
}

qint64 Settings::cleanUps() const
{
    return Platform::Defaults::integerValue(kCleanUps);
}

void Settings::setCleanUps(qint64 count)
{
    write(kCleanUps, count);
}

void Settings::forgetCleanedTotals()
{
    remove(kCleanedAllTime);
    remove(kCleanUps);
}

std::optional<QVariantMap> Settings::lastScanSizes() const
{
    return Platform::Defaults::dictionary(kLastScanSizes);
}

std::optional<QDateTime> Settings::lastScanDate() const
{
    return Platform::Defaults::date(kLastScanDate);
}

void Settings::setLastScan(const QVariantMap& sizes, const std::optional<QDateTime>& date)
{
    // The signal for the sizes goes out before the date is touched, so a listener reading both at
    // that moment gets the new sizes with the old date.
    write(kLastScanSizes, sizes);
    if (date)
        write(kLastScanDate, *date);
    else
        remove(kLastScanDate);
}

void Settings::forgetLastScan()
{
    remove(kLastScanSizes);
    remove(kLastScanDate);
}

bool Settings::menuBarShowsFreeSpace() const
{
    // An absent key reads as true here, so removing the key would turn the display on, not off.
    return Platform::Defaults::boolValue(kMenuBarShowsFreeSpace, true);
}

void Settings::setMenuBarShowsFreeSpace(bool on)
{
    write(kMenuBarShowsFreeSpace, on);
}

double Settings::largeFileThreshold() const
{
    return Platform::Defaults::doubleValue(kLargeFileThreshold);
}

void Settings::setLargeFileThreshold(double bytes)
{
    write(kLargeFileThreshold, bytes);
}

std::optional<QDateTime> Settings::aiDiskScannedAt() const
{
    return Platform::Defaults::date(kAIDiskScannedAt);
}

void Settings::setAIDiskScannedAt(const QDateTime& when)
{
    write(kAIDiskScannedAt, when);
}

std::optional<QVariant> Settings::customDestinations() const
{
    return Platform::Defaults::object(kCustomDestinations);
}

void Settings::setCustomDestinations(const QStringList& paths)
{
    write(kCustomDestinations, paths);
}

bool Settings::usageStatsEnabled() const
{
    return Platform::Defaults::boolValue(kUsageEnabled);
}

void Settings::setUsageStatsEnabled(bool on)
{
    write(kUsageEnabled, on);
}

std::optional<QString> Settings::usageStatsInstall() const
{
    return Platform::Defaults::string(kUsageInstall);
}

void Settings::setUsageStatsInstall(const QString& id)
{
    write(kUsageInstall, id);
}

void Settings::forgetUsageStatsInstall()
{
    remove(kUsageInstall);
}

bool Settings::usageStatsInstallSent() const
{
    return Platform::Defaults::boolValue(kUsageInstallSent);
}

void Settings::setUsageStatsInstallSent(bool sent)
{
    write(kUsageInstallSent, sent);
}

qint64 Settings::usageStatsSequence() const
{
    return Platform::Defaults::integerValue(kUsageSequence);
}

void Settings::setUsageStatsSequence(qint64 sequence)
{
    write(kUsageSequence, sequence);
}

void Settings::forgetUsageStats()
{
    remove(kUsageEnabled);
    remove(kUsageInstall);
    remove(kUsageInstallSent);
    remove(kUsageSequence);
}
