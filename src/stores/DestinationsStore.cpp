#include "stores/DestinationsStore.h"

#include "engine/common/Background.h"
#include "engine/projects/Archive.h"
#include "stores/FlowOwner.h"

#include <QCoro/QCoroFuture>

namespace {

// The background step (see Background::run for why it is a named future).
QFuture<std::optional<QString>> probeLater(const CloudDestination& destination)
{
    return Background::run([destination] { return Engine::probeDestination(destination); });
}

} // namespace

DestinationsStore::DestinationsStore(QObject* parent)
    : QObject(parent)
    , cloudDestinations_(Engine::cloudDestinations())
{
}

void DestinationsStore::probeDestination(const CloudDestination& destination)
{
    runProbe(destination);
}

QCoro::Task<> DestinationsStore::runProbe(CloudDestination destination)
{
    const FlowOwner owner(this);
    const quint64 serial = ++probeSerial_;
    latestProbe_.insert(destination.path, serial);
    QFuture<std::optional<QString>> probing = probeLater(destination);
    const std::optional<QString> failure = co_await probing;
    // A destination removed meanwhile keeps no result, and an earlier probe never overwrites
    // what a later one (after a removal and a new add, or a second "Test") finds.
    if (owner.gone() || latestProbe_.value(destination.path) != serial)
        co_return;
    latestProbe_.remove(destination.path);
    probeResults_.insert(destination.path, failure ? ProbeResult {false, *failure} : ProbeResult {});
    emit changed();
}

void DestinationsStore::addCustomDestination(const QString& path)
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

void DestinationsStore::removeCustomDestination(const QString& path)
{
    Engine::removeCustomDestination(path);
    latestProbe_.remove(path);
    probeResults_.remove(path);
    assign(cloudDestinations_, Engine::cloudDestinations());
}
