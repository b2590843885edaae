#pragma once

#include "engine/ai/AIItem.h"
#include "engine/ai/AIProcessGroup.h"
#include "engine/ai/AIServer.h"

#include <QWidget>

#include <functional>
#include <optional>

class AIStore;

// The rows of the AI screen's lists, each made from what it shows.
namespace AIRows {

// A tool: its tick box, icon, name, summary, size and chevron. `setOpen` opens (true), closes
// (false) or toggles (none) the row.
QWidget* toolRow(AIStore& ai, const AIToolUsage& usage, bool open, std::function<void(std::optional<bool>)> setOpen);
// One item of an open tool; a click ticks it, its menu reveals it.
QWidget* itemRow(AIStore& ai, const AIItem& item);
QWidget* runningRow(const AIProcessGroup& group);
QWidget* serverRow(const AIServer& server);

} // namespace AIRows
