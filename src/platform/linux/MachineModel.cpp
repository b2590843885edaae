#include "platform/MachineModel.h"
#include "platform/linux/SystemFiles.h"

namespace Platform {

MachineModelSources readMachineModelSources()
{
    const auto read = [](const char* relative) { return SystemFiles::readValue(SystemFiles::path(relative)); };
    return {read("sys/firmware/devicetree/base/model"), read("sys/class/dmi/id/product_name"),
            read("sys/class/dmi/id/product_version"), read("sys/class/dmi/id/sys_vendor")};
}

} // namespace Platform
