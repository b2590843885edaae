/*
 * Answers questions about a tab (raw name, title, icon) from one constant table, which toRaw(),
 * title() and icon() index and fromRaw() searches; the grouping of the bar is a separate list.
 */
#include "models/AppTab.h"

namespace {

struct TabInfo {
    AppTab tab;
    const char* raw;
    const char* title;
    const char* icon;
};

// The rows must stand in the order of the enum, since info() takes the enum value as the row
// number: AppTab::clean is 2 and reads the third row. A row out of place would give wrong titles
// without an error.
constexpr TabInfo kTabs[] = {
    {AppTab::overview, "overview", "Overview", "square.grid.2x2"},
    {AppTab::disk, "disk", "Disk", "chart.pie"},
    {AppTab::clean, "clean", "Clean", "sparkles"},
    {AppTab::largeFiles, "largeFiles", "Large Files", "doc.text"},
    {AppTab::apps, "apps", "Apps", "macwindow"},
    {AppTab::projects, "projects", "Projects", "hammer"},
    {AppTab::ai, "ai", "AI", "brain"},
    {AppTab::monitor, "monitor", "Monitor", "waveform.path.ecg"},
    {AppTab::duplicates, "duplicates", "Duplicates", "doc.on.doc"},
    {AppTab::settings, "settings", "Settings", "gearshape"},
    {AppTab::log, "log", "Log", "text.alignleft"},
};

const TabInfo& info(AppTab tab)
{
    return kTabs[static_cast<int>(tab)];
}

} // namespace

QString toRaw(AppTab tab)
{
    return QString::fromLatin1(info(tab).raw);
}

// Text that matches no row, the empty string included, gives nullopt.
template <> std::optional<AppTab> fromRaw<AppTab>(const QString& raw)
{
    for (const TabInfo& entry : kTabs) {
        if (raw == QLatin1String(entry.raw))
            return entry.tab;
    }
    return std::nullopt;
}

namespace AppTabs {

QString title(AppTab tab)
{
    return QString::fromLatin1(info(tab).title);
}

QString icon(AppTab tab)
{
    return QString::fromLatin1(info(tab).icon);
}

const std::vector<std::vector<AppTab>>& barGroups()
{
    static const std::vector<std::vector<AppTab>> groups {
        {AppTab::overview, AppTab::disk, AppTab::clean, AppTab::largeFiles, AppTab::apps, AppTab::projects},
        {AppTab::ai},
        {AppTab::monitor},
    };
    return groups;
}

} // namespace AppTabs
