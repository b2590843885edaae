#include "ui/screens/ScreenFactory.h"

#include "app/AppState.h"
#include "engine/ActivityLog.h"
#include "stores/DiskStore.h"
#include "ui/components/Page.h"
#include "ui/screens/clean/CleanView.h"
#include "ui/screens/disk/DiskView.h"
#include "ui/screens/duplicates/DuplicatesView.h"
#include "ui/screens/largefiles/LargeFilesView.h"
#include "ui/screens/log/LogView.h"
#include "ui/screens/overview/OverviewView.h"

namespace {

// Says plainly that the screen of this tab is not part of this version.
QWidget* notAvailableYet(AppTab tab, QWidget* parent)
{
    return new Page(AppTabs::icon(tab), AppTabs::title(tab), QStringLiteral("Not available yet"), nullptr, nullptr,
                    parent);
}

} // namespace

QWidget* makeScreen(AppTab tab, AppState& state, const CommandLine& commandLine, QWidget* parent)
{
    // Every tab is listed, so that a tab added later cannot be forgotten here: the screens that
    // exist first, then those that do not yet.
    switch (tab) {
    case AppTab::clean:
        return new CleanView(state, parent);
    case AppTab::log:
        return new LogView(ActivityLog::shared(), parent);
    case AppTab::disk:
        return new DiskView(state, DiskDisplay::modeFromArgument(commandLine.diskMode), parent);
    case AppTab::largeFiles:
        return new LargeFilesView(state.disk(), parent);
    case AppTab::duplicates:
        return new DuplicatesView(state, parent);
    case AppTab::overview:
        return new OverviewView(state, commandLine.machineName, parent);
    case AppTab::apps:
    case AppTab::projects:
    case AppTab::ai:
    case AppTab::monitor:
    case AppTab::settings:
        break;
    }
    return notAvailableYet(tab, parent);
}
