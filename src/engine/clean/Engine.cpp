/*
 * Hands tool runs to the platform's runner, arguments and options unchanged.
 */
#include "engine/clean/Engine.h"

namespace Engine {

ToolResult run(const QStringList& arguments, const RunOptions& options)
{
    return Platform::runTool(arguments, options);
}

} // namespace Engine
