/*
 * Answers a survey's questions from state gathered once and then shared between threads. What is
 * remembered must be in place before the questions start, since those tables have no lock; the
 * lazily read state is guarded by once flags.
 */
#include "engine/apps/SurveyContext.h"

#include "platform/FileFacts.h"
#include "platform/RunningApplications.h"

namespace AppScanner {

SurveyContext::SurveyContext(Roots roots, QDateTime now)
    : roots_(std::move(roots))
    , now_(std::move(now))
{
}

const QStringList& SurveyContext::runningIDs() const
{
    std::call_once(runningRead_, [this] {
        running_ = Platform::runningApplicationIDs();
        runningSet_ = QSet<QString>(running_.begin(), running_.end());
    });
    return running_;
}

void SurveyContext::rememberBundles(const QList<InstalledApp>& apps)
{
    for (const InstalledApp& app : apps)
        knownIdentifiers_.insert(app.path, app.bundleID);
}

void SurveyContext::rememberModifiedTimes(QHash<QString, std::optional<qint64>> times)
{
    modifiedTimes_ = std::move(times);
}

std::optional<qint64> SurveyContext::modifiedNanoseconds(const QString& path) const
{
    const auto known = modifiedTimes_.constFind(path);
    // A path remembered with no time returns nothing here, without a second try on the disk.
    return known != modifiedTimes_.constEnd() ? *known : Platform::modifiedNanoseconds(path);
}

bool SurveyContext::isInstalledAnywhere(const QString& bundleID) const
{
    if (bundleID.isEmpty())
        return false;
    // Called for its effect: it makes sure runningSet_ is filled before it is read.
    runningIDs();
    if (runningSet_.contains(bundleID))
        return true;
    std::call_once(lookupMade_, [this] {
        lookup_ = std::make_unique<Platform::ApplicationLookup>(
            QStringList {roots_.applications, roots_.userApplications}, knownIdentifiers_);
    });
    const auto found = lookup_->find(bundleID);
    return found && !found->inTrash;
}

bool isRunning(const QString& bundleID)
{
    // Asks the system on each call, unlike the survey's runningIDs(), which keeps its first
    // answer.
    return !bundleID.isEmpty() && Platform::runningApplicationIDs().contains(bundleID);
}

} // namespace AppScanner
