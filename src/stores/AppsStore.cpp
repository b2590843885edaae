#include "stores/AppsStore.h"

#include "engine/Background.h"
#include "engine/apps/AppSurvey.h"
#include "engine/clean/Support.h"

#include <algorithm>

namespace {

QList<AppInfo> surveyAndSize()
{
    const AppSurvey survey = AppScanner::survey(Engine::hasFullDiskAccess());
    QList<AppInfo> apps;
    for (const AppSurvey::App& app : survey.apps)
        apps.append(AppScanner::measure(app.app, app.files));
    std::stable_sort(apps.begin(), apps.end(), [](const AppInfo& a, const AppInfo& b) { return a.bytes > b.bytes; });
    return apps;
}

} // namespace

AppsStore::AppsStore(QObject* parent)
    : QObject(parent)
{
}

void AppsStore::scan()
{
    if (scanning_)
        return;
    scanning_ = true;
    emit changed();
    Background::run(surveyAndSize).then(this, [this](QList<AppInfo> apps) { apply(std::move(apps)); });
}

void AppsStore::apply(QList<AppInfo> apps)
{
    apps_ = std::move(apps);
    scanned_ = true;
    scanning_ = false;
    emit changed();
}
