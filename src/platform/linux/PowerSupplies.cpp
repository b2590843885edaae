/*
 * Lists the kernel's power supply folder and turns each entry into one PowerSupply, reading one
 * small file per attribute. Attributes are read independently, so one that is absent does not drop
 * the supply.
 */
#include "platform/PowerSupplies.h"
#include "platform/linux/SystemFiles.h"

namespace Platform {

QList<PowerSupply> readPowerSupplies()
{
    QList<PowerSupply> supplies;
    const QByteArray folder = SystemFiles::path("sys/class/power_supply");
    for (const QByteArray& name : SystemFiles::entries(folder)) {
        const QByteArray base = folder + '/' + name + '/';
        const auto text = [&](const char* attribute) {
            // An attribute that cannot be read gives an empty string, the same as an empty file.
            return QString::fromUtf8(SystemFiles::readValue(base + attribute).value_or(QByteArray()));
        };
        const auto number = [&](const char* attribute) { return SystemFiles::readNumber(base + attribute); };
        PowerSupply supply;
        supply.name = QString::fromUtf8(name);
        supply.type = text("type");
        supply.scope = text("scope");
        supply.status = text("status");
        supply.present = number("present");
        supply.online = number("online");
        // Batteries commonly report either energy or charge, so both pairs are read and the choice
        // is left to the caller.
        supply.energyNow = number("energy_now");
        supply.energyFull = number("energy_full");
        supply.chargeNow = number("charge_now");
        supply.chargeFull = number("charge_full");
        supply.capacity = number("capacity");
        supply.cycleCount = number("cycle_count");
        supplies.append(supply);
    }
    return supplies;
}

} // namespace Platform
