#pragma once

#include <optional>

namespace Platform {

// Linux has no privacy gate over the user's own files, so access is granted. Tests force the
// other answer to reach the code paths that handle a refusal.
bool fullDiskAccessGranted();
void setFullDiskAccessForTesting(std::optional<bool> granted);

} // namespace Platform
