#pragma once

#include "engine/monitor/SystemProbe.h"
#include "platform/DesktopApplications.h"

#include <QHash>

#include <functional>
#include <optional>

// Which installed application an executable belongs to, from the desktop entries that start
// it: the counterpart of the enclosing application bundle on systems where applications are
// not bundles. Entries are read again at most once a minute, so an application installed while
// the monitor runs shows up soon without the folders being read on every sample.
class ApplicationIndex {
public:
    using Reader = std::function<QList<Platform::DesktopApplication>()>;

    explicit ApplicationIndex(Reader reader = Platform::readDesktopApplications);

    // The application group of `executable` (id and path: its desktop file; name: the entry's
    // Name), or nothing when no entry, or several entries of different names, start it: a
    // program shared by several applications (an interpreter, a launcher) belongs to none.
    // `now` is a reading of a clock in seconds that never goes back.
    std::optional<SystemProbe::Grouping> application(const QString& executable, double now);

private:
    void read();

    Reader reader_;
    std::optional<double> readAt_;
    QHash<QString, std::optional<SystemProbe::Grouping>> byExecutable_;
};
