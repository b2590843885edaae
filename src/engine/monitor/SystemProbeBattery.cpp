/*
 * Turns what the power supplies report into a single battery reading. The list is read once, and
 * battery() returns the first system battery whose charge can be computed, so a second battery is
 * not added in. The same list then tells whether outside power is online.
 */
#include "engine/monitor/SystemProbe.h"

#include "platform/PowerSupplies.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace SystemProbe {

namespace {

struct Charge {
    quint64 now = 0;
    quint64 full = 0;
};

// Energy when the battery reports it, else charge, else the kernel's own percentage.
std::optional<Charge> chargeOf(const Platform::PowerSupply& supply)
{
    if (supply.energyNow && supply.energyFull)
        return Charge {*supply.energyNow, *supply.energyFull};
    if (supply.chargeNow && supply.chargeFull)
        return Charge {*supply.chargeNow, *supply.chargeFull};
    // This figure is already a percentage, so a full value of 100 carries it through the division
    // unchanged: 57 of 100 gives 57.
    if (supply.capacity)
        return Charge {*supply.capacity, 100};
    return std::nullopt;
}

// The machine's own battery: not the battery of a mouse or headset (scope Device), not an
// empty battery bay.
bool isSystemBattery(const Platform::PowerSupply& supply)
{
    // A supply that does not say whether it is present counts as present.
    return supply.type == QLatin1String("Battery") && supply.scope != QLatin1String("Device")
        && supply.present.value_or(1) != 0;
}

bool isExternalPowerOnline(const QList<Platform::PowerSupply>& supplies)
{
    return std::any_of(supplies.begin(), supplies.end(), [](const Platform::PowerSupply& supply) {
        return (supply.type == QLatin1String("Mains") || supply.type == QLatin1String("USB"))
            && supply.online.value_or(0) != 0;
    });
}

} // namespace

std::optional<Battery> battery()
{
    const QList<Platform::PowerSupply> supplies = Platform::readPowerSupplies();
    for (const Platform::PowerSupply& supply : supplies) {
        if (!isSystemBattery(supply))
            continue;
        const std::optional<Charge> charge = chargeOf(supply);
        // A zero full value cannot be divided by, so the search goes on to the next supply.
        if (!charge || charge->full == 0)
            continue;
        Battery reading;
        // For example 41 of 48 is 85.4 and shows as 85; a gauge reading 101 of 100 is held at 100.
        const double percent = std::round(double(charge->now) / double(charge->full) * 100.0);
        reading.percent = int(std::clamp(percent, 0.0, 100.0));
        reading.isCharging = supply.status == QLatin1String("Charging");
        reading.onBattery = supply.status == QLatin1String("Discharging") && !isExternalPowerOnline(supplies);
        if (supply.cycleCount && *supply.cycleCount > 0)
            reading.cycles = int(std::min<quint64>(*supply.cycleCount, INT_MAX));
        return reading;
    }
    return std::nullopt;
}

} // namespace SystemProbe
