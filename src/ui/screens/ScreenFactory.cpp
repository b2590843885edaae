/*
 * Maps a tab to a newly built screen, then marks the result in one place so that each kind of
 * screen gets the same treatment. Most of the data comes from AppState, passed whole or as single
 * stores, while a few screens also take a starting value from the command line. Nothing is cached
 * here: a second call for the same tab builds a second screen.
 */
#include "ui/screens/ScreenFactory.h"

#include "app/AppState.h"
#include "engine/common/ActivityLog.h"
#include "stores/AppsStore.h"
#include "stores/DiskStore.h"
#include "stores/MonitorStore.h"
#include "ui/components/kit/KitRows.h"
#include "ui/screens/ai/AIView.h"
#include "ui/screens/apps/AppsView.h"
#include "ui/screens/clean/CleanView.h"
#include "ui/screens/disk/DiskView.h"
#include "ui/screens/duplicates/DuplicatesView.h"
#include "ui/screens/largefiles/LargeFilesView.h"
#include "ui/screens/log/LogView.h"
#include "ui/screens/monitor/MonitorView.h"
#include "ui/screens/overview/OverviewView.h"
#include "ui/screens/projects/ProjectsView.h"
#include "ui/screens/settings/SettingsView.h"

namespace {

QWidget* build(AppTab tab, AppState& state, const CommandLine& commandLine, QWidget* parent)
{
    // Every tab is listed without a default, so that a tab added later cannot be forgotten here.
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
    case AppTab::monitor:
        return new MonitorView(state, state.monitor(), parent);
    case AppTab::ai:
        return new AIView(state.ai(), state.monitor(), parent);
    case AppTab::apps:
        // The apps screen learns only whether a screenshot was asked for, not its details.
        return new AppsView(state.apps(), commandLine.screenshot.has_value(), parent);
    case AppTab::projects:
        return new ProjectsView(state, parent);
    case AppTab::settings:
        return new SettingsView(state, parent);
    }
    // Reached only if tab holds a value outside the enumerators, which the macro declares
    // impossible.
    Q_UNREACHABLE();
    return nullptr;
}

} // namespace

QWidget* makeScreen(AppTab tab, AppState& state, const CommandLine& commandLine, QWidget* parent)
{
    QWidget* screen = build(tab, state, commandLine, parent);
    // Done here and not in build(), so a newly added case cannot miss it.
    Kit::markScreen(screen);
    return screen;
}
