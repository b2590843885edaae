#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace Platform {

// One entry of sys/class/power_supply as the kernel describes it; every attribute that is
// missing or unreadable stays absent. Energies are in µWh, charges in µAh.
struct PowerSupply {
    QString name;
    QString type; // "Battery", "Mains", "USB", ...
    QString scope; // "System", "Device" (a mouse or headset battery), or absent
    QString status; // "Charging", "Discharging", "Full", "Not charging", ...
    std::optional<quint64> present;
    std::optional<quint64> online;
    std::optional<quint64> energyNow;
    std::optional<quint64> energyFull;
    std::optional<quint64> chargeNow;
    std::optional<quint64> chargeFull;
    std::optional<quint64> capacity; // percent
    std::optional<quint64> cycleCount;
};

// Every power supply, in name order.
QList<PowerSupply> readPowerSupplies();

} // namespace Platform
