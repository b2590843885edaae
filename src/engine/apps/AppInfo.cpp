#include "engine/apps/AppInfo.h"

#include "engine/clean/Engine.h"

namespace AppScanner {

AppInfo measure(const InstalledApp& app, const QStringList& files)
{
    const qint64 bundleBytes = Engine::size({app.path});
    const qint64 libraryBytes = Engine::size(files);
    return {app.path,    app.name,     app.bundleID, app.version, bundleBytes + libraryBytes,
            bundleBytes, libraryBytes, files,        app.updated};
}

} // namespace AppScanner
