// Which drive classes may share a virtual drive, from the three drive-mixing permissions of one controller.
#include "raid/DriveMixTable.h"

#include "raid/PhysicalDevice.h"

namespace {
constexpr u8 kInterfaceSas = 2;
}

u8 DriveMixTable::isMixAllowedBy(const MixPermissions& permissions, i32 class1, i32 class2) {
    if (class1 < 0 || class1 > 3 || class2 < 0 || class2 > 3) {
        return 0;
    }
    const bool ssd1 = class1 >= 2;
    const bool ssd2 = class2 >= 2;
    if (class1 == class2) {
        return 1;
    }
    if (ssd1 != ssd2) {
        return permissions.ssdHdd;
    }
    return ssd1 ? permissions.ssdSasSata : permissions.hddSasSata;
}

i32 DriveMixTable::classOf(u8 interfaceType, bool ssd) {
    return (ssd ? 2 : 0) + (interfaceType == kInterfaceSas ? 0 : 1);
}

i32 DriveMixTable::driveClass(PhysicalDevice* pd) {
    u8 interfaceType = 0;
    u8 media = 1;
    const bool readable = pd && pd->getInterfaceType(&interfaceType) == 0;
    const bool ssd = !pd || pd->getMediaType(&media) != 0 || media != 0;
    return classOf(readable ? interfaceType : 0, ssd);
}
