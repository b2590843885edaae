#pragma once

#include "models/RawValue.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

// The screens of the main window, in the order the program lists them.
enum class AppTab { overview, disk, clean, largeFiles, apps, projects, ai, monitor, duplicates, settings, log };

namespace AppTabs {

inline constexpr std::array<AppTab, 11> allCases {
    AppTab::overview, AppTab::disk,    AppTab::clean,      AppTab::largeFiles, AppTab::apps, AppTab::projects,
    AppTab::ai,       AppTab::monitor, AppTab::duplicates, AppTab::settings,   AppTab::log};

QString title(AppTab tab);
// The platform symbol name; the UI maps it to a glyph.
QString icon(AppTab tab);

// The top bar's three groups; duplicates, settings and log are reached by other controls.
const std::vector<std::vector<AppTab>>& barGroups();

} // namespace AppTabs

// The raw value is the case name; only an exact, case-sensitive match converts back.
QString toRaw(AppTab tab);
template <> std::optional<AppTab> fromRaw<AppTab>(const QString& raw);
