#pragma once

#include <QByteArray>

#include <optional>

namespace Platform {

// The firmware's own words for the machine, as stored, each without its closing line feed.
struct MachineModelSources {
    std::optional<QByteArray> deviceTreeModel; // sys/firmware/devicetree/base/model (boards)
    std::optional<QByteArray> productName; // sys/class/dmi/id/product_name (PCs)
    std::optional<QByteArray> productVersion; // sys/class/dmi/id/product_version
    std::optional<QByteArray> vendor; // sys/class/dmi/id/sys_vendor
};

MachineModelSources readMachineModelSources();

} // namespace Platform
