#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <optional>

// Every setting the program keeps, by name, type and default, over the user defaults store.
// One object on the main thread; it announces each write so that views showing a setting follow
// it at once. A write the store cannot save is reported once in the activity log (again only
// after a later write has succeeded), never silently dropped.
class Settings : public QObject {
    Q_OBJECT
public:
    static Settings& shared();

    // "cleanedAllTimeBytes": bytes freed in every launch, stored as a floating-point number; 0.
    double cleanedAllTimeBytes() const;
    void setCleanedAllTimeBytes(double bytes);
    // "cleanUps": the number of clean-ups that freed something; 0.
    qint64 cleanUps() const;
    void setCleanUps(qint64 count);
    void forgetCleanedTotals();

    // "lastScanSizes": task id to bytes (floating-point numbers) of the last scan; absent.
    std::optional<QVariantMap> lastScanSizes() const;
    // "lastScanDate": when the last scan ended; absent.
    std::optional<QDateTime> lastScanDate() const;
    // Writes both; a date of nothing removes the stored date.
    void setLastScan(const QVariantMap& sizes, const std::optional<QDateTime>& date);
    void forgetLastScan();

    // "menuBarShowsFreeSpace": free space beside the tray icon; true.
    bool menuBarShowsFreeSpace() const;
    void setMenuBarShowsFreeSpace(bool on);

    // "largeFileThreshold": the large-file size in bytes as stored (a floating-point number);
    // 0 when absent. Which values count is the disk store's rule.
    double largeFileThreshold() const;
    void setLargeFileThreshold(double bytes);

    // "aiDiskScannedAt": when the AI tools' disk use was last measured; absent.
    std::optional<QDateTime> aiDiskScannedAt() const;
    void setAIDiskScannedAt(const QDateTime& when);

    // "customDestinations": folders added as backup destinations; absent, or whatever the store
    // holds (callers check that it is a list of strings).
    std::optional<QVariant> customDestinations() const;
    void setCustomDestinations(const QStringList& paths);

    // "usageStatsEnabled": false. "usageStatsInstall": the install id; absent.
    // "usageStatsInstallSent": false. "usageStatsSequence": the last event number; 0.
    bool usageStatsEnabled() const;
    void setUsageStatsEnabled(bool on);
    std::optional<QString> usageStatsInstall() const;
    void setUsageStatsInstall(const QString& id);
    void forgetUsageStatsInstall();
    bool usageStatsInstallSent() const;
    void setUsageStatsInstallSent(bool sent);
    qint64 usageStatsSequence() const;
    void setUsageStatsSequence(qint64 sequence);
    // Removes all four usage keys: switch, install id, install flag, sequence.
    void forgetUsageStats();

signals:
    void changed();
    // A write could not be saved to `file`; said once, and again only after a write has worked
    // in between. It may come from any thread.
    void notSaved(const QString& file);

private:
    Settings() = default;
    void write(const QString& key, const QVariant& value);
    void remove(const QString& key);
    void saved(bool ok);

    std::atomic<bool> failing_ = false;
};
