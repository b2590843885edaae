#include "ui/screens/ScreenFactory.h"

#include "app/AppState.h"
#include "ui/components/Page.h"

namespace {

// Says plainly that the screen of this tab is not part of this version.
QWidget* notAvailableYet(AppTab tab, QWidget* parent)
{
    return new Page(AppTabs::icon(tab), AppTabs::title(tab), QStringLiteral("Not available yet"), nullptr,
                    nullptr, parent);
}

} // namespace

QWidget* makeScreen(AppTab tab, [[maybe_unused]] AppState& state, QWidget* parent)
{
    // Every tab is listed, so that a tab added later cannot be forgotten here; a screen that
    // exists returns from its own case.
    switch (tab) {
    case AppTab::overview:
    case AppTab::disk:
    case AppTab::clean:
    case AppTab::largeFiles:
    case AppTab::apps:
    case AppTab::projects:
    case AppTab::ai:
    case AppTab::monitor:
    case AppTab::duplicates:
    case AppTab::settings:
    case AppTab::log:
        break;
    }
    return notAvailableYet(tab, parent);
}
