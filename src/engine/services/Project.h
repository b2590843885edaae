#pragma once

#include <QString>

// The running program's version and build, as the build was configured.
namespace Project {

// Such as "1.4.0"; "dev" when the build named no version.
QString version();
// Such as "37"; "0" when the build named no build number.
QString build();

} // namespace Project
