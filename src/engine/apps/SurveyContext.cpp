#include "engine/apps/SurveyContext.h"

#include "platform/RunningApplications.h"

namespace AppScanner {

SurveyContext::SurveyContext(Roots roots, QDateTime now)
    : roots_(std::move(roots))
    , now_(std::move(now))
{
}

const QStringList& SurveyContext::runningIDs() const
{
    if (!running_)
        running_ = Platform::runningApplicationIDs();
    return *running_;
}

bool SurveyContext::isInstalledAnywhere(const QString& bundleID) const
{
    if (bundleID.isEmpty())
        return false;
    if (runningIDs().contains(bundleID))
        return true;
    if (!lookup_)
        lookup_ = std::make_unique<Platform::ApplicationLookup>(QStringList{roots_.applications, roots_.userApplications});
    const auto found = lookup_->find(bundleID);
    return found && !found->inTrash;
}

bool isRunning(const QString& bundleID)
{
    return !bundleID.isEmpty() && Platform::runningApplicationIDs().contains(bundleID);
}

} // namespace AppScanner
