/*
 * Builds the folder set by appending fixed names to bases stripped of trailing slashes.
 */
#include "engine/apps/Roots.h"

#include "platform/Home.h"

namespace AppScanner {

Roots Roots::current()
{
    const auto withoutTrailingSlashes = [](QString path) {
        // A base of "/" becomes empty, so the result is "/Applications", not "//Applications".
        while (path.endsWith(QLatin1Char('/')))
            path.chop(1);
        return path;
    };
    const QString home = withoutTrailingSlashes(Platform::homeFolder());
    const QString root = withoutTrailingSlashes(qEnvironmentVariable("BRIMWICK_TEST_APPS_ROOT"));
    return {home, root + QStringLiteral("/Applications"), home + QStringLiteral("/Applications"),
            root + QStringLiteral("/System/")};
}

} // namespace AppScanner
