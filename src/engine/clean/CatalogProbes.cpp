/*
 * Builds the catalog's probes: two callables that ask the engine afresh whenever invoked, and a
 * Trash path fixed when they are built.
 */
#include "engine/clean/CatalogProbes.h"

#include "engine/clean/Engine.h"
#include "engine/common/PathDisplay.h"
#include "platform/Home.h"

namespace Engine {

Catalog::Probes catalogProbes()
{
    return {
        [](const QString& tool) { return run({QStringLiteral("which"), tool}).status == 0; },
        [](const QString& parent) { return allButNewestDirs(parent); },
        displayPath(Platform::trashFolder()),
    };
}

} // namespace Engine
