#include "platform/MachineModel.h"
#include "support/FakeHome.h"

// A fake system root: the model comes from the firmware's table on a PC and from the device
// tree on a board, and nothing else there is read.
class MachineModelTest : public FakeHome {};

TEST_F(MachineModelTest, FirmwareNameFirstThenTheDeviceTree)
{
    const QString root = path("root");
    EXPECT_EQ(Platform::machineModel(root), "");

    makeFile("root/proc/device-tree/model", QByteArray("Raspberry Pi 4 Model B Rev 1.4\0", 31));
    makeFile("root/sys/class/dmi/id/product_serial", QByteArray("PF2ABCDE\n"));
    EXPECT_EQ(Platform::machineModel(root), "Raspberry Pi 4 Model B Rev 1.4");

    makeFile("root/sys/class/dmi/id/product_name", QByteArray(" \n"));
    EXPECT_EQ(Platform::machineModel(root + "/"), "Raspberry Pi 4 Model B Rev 1.4") << "a blank name counts as none";

    makeFile("root/sys/class/dmi/id/product_name", QByteArray("20XW0055GE\n"));
    EXPECT_EQ(Platform::machineModel(root), "20XW0055GE");
}
