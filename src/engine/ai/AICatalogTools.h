#pragma once

#include "engine/ai/AITool.h"

#include <QList>

namespace AICatalog {

// The catalog's rows, made afresh; `tools()` keeps the one copy everybody reads.
QList<AITool> buildTools();

} // namespace AICatalog
