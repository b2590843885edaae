#pragma once

#include "models/Catalog.h"

namespace Engine {

// What the catalog is built with on this machine: `which` run on the tool search path, the
// newest-version rule of the cleaning engine and the Trash folder as the user is shown it.
Catalog::Probes catalogProbes();

} // namespace Engine
