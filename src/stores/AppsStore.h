#pragma once

#include "engine/apps/AppInfo.h"
#include "engine/apps/AppLeftover.h"
#include "stores/AppsAlerts.h"
#include "stores/Publishes.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <optional>

// The applications with everything they keep, the leftovers of gone applications, the user's
// ticks in both lists and the scan and removal that fill and empty them. Lives on the main thread;
// `changed()` follows every assignment of a field.
class AppsStore : public QObject, public Publishes<AppsStore> {
    Q_OBJECT
public:
    // An application or a gone application's leftovers that the last removal moved, as the log
    // tells it: how many of its items went and what they took.
    struct Removed {
        QString name;
        bool application = false;
        int items = 0;
        qint64 bytes = 0;
        bool operator==(const Removed&) const = default;
    };

    explicit AppsStore(QObject* parent = nullptr);

    const QList<AppInfo>& apps() const { return apps_; } // bytes descending
    bool scanned() const { return scanned_; }
    bool scanning() const { return scanning_; }
    const QList<AppLeftover>& leftovers() const { return leftovers_; } // bytes descending
    const QSet<QString>& selectedApps() const { return selectedApps_; }
    const QSet<QString>& selectedLeftovers() const { return selectedLeftovers_; }
    const std::optional<QDateTime>& lastScanned() const { return lastScanned_; }
    int sized() const { return sized_; }
    int found() const { return found_; }
    bool fullDiskAccess() const { return fullDiskAccess_; }
    bool removing() const { return removing_; }
    const std::optional<AppRemovalRequest>& confirmation() const { return confirmation_; }
    const std::optional<AppsNotice>& notice() const { return notice_; }
    // What the last removal moved, in the order of its targets, and whether all of it went (when
    // not, the notice tells what stayed).
    const QList<Removed>& removed() const { return removed_; }
    bool removedAll() const { return removedAll_; }

    qint64 totalBytes() const;
    qint64 leftoverBytes() const;
    qint64 selectedAppBytes() const;

    // Each scan that finishes prints the applications report on standard output.
    void setPrintsReport(bool prints) { printsReport_ = prints; }

    // Surveys and sizes the applications and leftovers; returns at once. Ignored while a scan or
    // a removal runs.
    void scan();

    // The ticks of the screen.
    void setSelectedApps(QSet<QString> paths);
    void toggleApp(const QString& path);
    void toggleLeftover(const AppLeftover& leftover);
    void toggleAllLeftovers();
    // What the alerts leave behind when they close.
    void clearConfirmation();
    void clearNotice();

    // Build the confirmation for the ticked applications (or a notice when each one is refused)
    // and for the ticked leftovers.
    void requestUninstall();
    void requestTrashLeftovers();
    // Moves the request's targets to the Trash in the background; the lists follow once the whole
    // batch is done. Ignored while a removal runs.
    void perform(const AppRemovalRequest& request);

    // Why the application may not be uninstalled; nothing when it may.
    static std::optional<QString> refusal(const AppInfo& app);
    // "A", "A and B", "A, B, C and D", "A, B, C, D and 3 more".
    static QString list(const QStringList& names);

signals:
    void changed();

private:
    QCoro::Task<> runScan(bool fullDiskAccess);
    QCoro::Task<> runRemoval(QList<RemovalTarget> targets, QStringList problems);
    void upsert(const AppInfo& info);
    void printReport(const QStringList& skipped) const;

    QList<AppInfo> apps_;
    bool scanned_ = false;
    bool scanning_ = false;
    QList<AppLeftover> leftovers_;
    QSet<QString> selectedApps_;
    QSet<QString> selectedLeftovers_;
    std::optional<QDateTime> lastScanned_;
    int sized_ = 0;
    int found_ = 0;
    bool fullDiskAccess_ = true;
    bool removing_ = false;
    std::optional<AppRemovalRequest> confirmation_;
    std::optional<AppsNotice> notice_;
    QList<Removed> removed_;
    bool removedAll_ = true;

    bool printsReport_ = false;
};
