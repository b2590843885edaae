#include "app/AppState.h"

#include "engine/common/Background.h"
#include "engine/projects/Archive.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

namespace {

// The background step (see Background::run for why it is a named future).
QFuture<std::optional<QString>> probeLater(const ProjectSteps& steps, const CloudDestination& destination)
{
    return Background::run([probe = steps.probe, destination] { return probe(destination); });
}

} // namespace

void AppState::probeDestination(const CloudDestination& destination)
{
    runProbe(destination);
}

QCoro::Task<> AppState::runProbe(CloudDestination destination)
{
    const QPointer<AppState> self(this);
    const quint64 serial = ++probeSerial_;
    latestProbe_.insert(destination.path, serial);
    QFuture<std::optional<QString>> probing = probeLater(projectSteps_, destination);
    const std::optional<QString> failure = co_await probing;
    // A destination removed meanwhile keeps no result, and an earlier probe never overwrites
    // what a later one (after a removal and a new add, or a second "Test") finds.
    if (!self || self->latestProbe_.value(destination.path) != serial)
        co_return;
    latestProbe_.remove(destination.path);
    probeResults_.insert(destination.path, failure ? ProbeResult {false, *failure} : ProbeResult {});
    emit changed();
}

void AppState::addCustomDestination(const QString& path)
{
    Engine::addCustomDestination(path);
    assign(cloudDestinations_, Engine::cloudDestinations());
    for (const CloudDestination& destination : cloudDestinations_) {
        if (destination.path == path) {
            probeDestination(destination);
            return;
        }
    }
}

void AppState::removeCustomDestination(const QString& path)
{
    Engine::removeCustomDestination(path);
    latestProbe_.remove(path);
    probeResults_.remove(path);
    assign(cloudDestinations_, Engine::cloudDestinations());
}
