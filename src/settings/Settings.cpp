#include "settings/Settings.h"

#include "engine/common/ActivityLog.h"
#include "engine/clean/Engine.h"
#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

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
    saved(Defaults::set(key, value));
}

void Settings::remove(const QString& key)
{
    saved(Defaults::remove(key));
}

void Settings::saved(bool ok)
{
    const bool wasFailing = failing_.exchange(!ok);
    if (!ok && !wasFailing) {
        const QString line
            = QStringLiteral("[fail] settings not saved — cannot write ") + Engine::displayPath(Defaults::filePath());
        // The log lives on the main thread; a write from elsewhere reaches it in order.
        QMetaObject::invokeMethod(&ActivityLog::shared(), [line] { ActivityLog::shared().add(line); });
    }
    emit changed();
}

double Settings::cleanedAllTimeBytes() const
{
    return Defaults::doubleValue(kCleanedAllTime);
}

void Settings::setCleanedAllTimeBytes(double bytes)
{
    write(kCleanedAllTime, bytes);
}

qint64 Settings::cleanUps() const
{
    return Defaults::integerValue(kCleanUps);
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
    return Defaults::dictionary(kLastScanSizes);
}

std::optional<QDateTime> Settings::lastScanDate() const
{
    return Defaults::date(kLastScanDate);
}

void Settings::setLastScan(const QVariantMap& sizes, const std::optional<QDateTime>& date)
{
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
    return Defaults::boolValue(kMenuBarShowsFreeSpace, true);
}

void Settings::setMenuBarShowsFreeSpace(bool on)
{
    write(kMenuBarShowsFreeSpace, on);
}

double Settings::largeFileThreshold() const
{
    return Defaults::doubleValue(kLargeFileThreshold);
}

void Settings::setLargeFileThreshold(double bytes)
{
    write(kLargeFileThreshold, bytes);
}

std::optional<QDateTime> Settings::aiDiskScannedAt() const
{
    return Defaults::date(kAIDiskScannedAt);
}

void Settings::setAIDiskScannedAt(const QDateTime& when)
{
    write(kAIDiskScannedAt, when);
}

std::optional<QVariant> Settings::customDestinations() const
{
    return Defaults::object(kCustomDestinations);
}

void Settings::setCustomDestinations(const QStringList& paths)
{
    write(kCustomDestinations, paths);
}

bool Settings::usageStatsEnabled() const
{
    return Defaults::boolValue(kUsageEnabled);
}

void Settings::setUsageStatsEnabled(bool on)
{
    write(kUsageEnabled, on);
}

std::optional<QString> Settings::usageStatsInstall() const
{
    return Defaults::string(kUsageInstall);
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
    return Defaults::boolValue(kUsageInstallSent);
}

void Settings::setUsageStatsInstallSent(bool sent)
{
    write(kUsageInstallSent, sent);
}

qint64 Settings::usageStatsSequence() const
{
    return Defaults::integerValue(kUsageSequence);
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
