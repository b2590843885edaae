/*
 * Answers lookups from a table that the lookup itself rebuilds once it is 60 seconds old.
 */
#include "engine/monitor/ApplicationIndex.h"

#include <utility>

namespace {
constexpr double refreshSeconds = 60;
}

ApplicationIndex::ApplicationIndex(Reader reader)
    : reader_(std::move(reader))
{
}

std::optional<SystemProbe::Grouping> ApplicationIndex::application(const QString& executable, double now)
{
    if (!readAt_ || now - *readAt_ >= refreshSeconds) {
        read();
        readAt_ = now;
    }
    // An unknown path yields an empty optional, the same answer as a path marked as shared.
    return byExecutable_.value(executable);
}

void ApplicationIndex::read()
{
    byExecutable_.clear();
    for (const Platform::DesktopApplication& app : reader_()) {
        const SystemProbe::Grouping grouping {app.file, app.name, app.file};
        for (const QString& executable : app.executables) {
            // An empty optional marks a conflict and must stay: with entries named A, B, A, the
            // second sets it and the third leaves it.
            const auto known = byExecutable_.constFind(executable);
            if (known == byExecutable_.constEnd())
                byExecutable_.insert(executable, grouping);
            else if (*known && (*known)->name != app.name)
                byExecutable_.insert(executable, std::nullopt);
        }
    }
}
