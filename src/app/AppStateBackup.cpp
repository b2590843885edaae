/*
 * Checks backup destinations in the background and keeps the state's list of them in step with the
 * engine's. Adding a path rereads the list and probes the entry with exactly that path; removing
 * one drops its old result too. Results are kept by path, so a later probe replaces the earlier
 * one.
 */
#include "app/AppState.h"

#include "engine/common/Background.h"
#include "engine/projects/Archive.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

namespace {

// The background step (see Background::run for why it is a named future).
QFuture<std::optional<QString>> probeLater(const CloudDestination& destination)
{
    return Background::run([destination] { return Engine::probeDestination(destination); });
}

} // namespace

void AppState::probeDestination(const CloudDestination& destination)
{
    runProbe(destination);
}

QCoro::Task<> AppState::runProbe(CloudDestination destination)
{
    const QPointer<AppState> self(this);
    QFuture<std::optional<QString>> probing = probeLater(destination);
    const std::optional<QString> failure = co_await probing;
    // The state may be destroyed during the wait, so no member may be touched before this test.
    if (!self)
        co_return;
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
    probeResults_.remove(path);
    assign(cloudDestinations_, Engine::cloudDestinations());
}
