#include "raid/DriveMixTable.h"

#include "raid/PhysicalDevice.h"

namespace {
constexpr u8 kInterfaceSas = 2;
}

DriveMixTable::DriveMixTable() : ssdHddMix(0), ssdSasSataMix(0), hddSasSataMix(0), matrix(), initialised(0) {
    for (int i = 0; i < 4; ++i) {
        matrix[i][i] = 1;
    }
}

DriveMixTable* DriveMixTable::getInstance() {
    static DriveMixTable table;
    return &table;
}

int DriveMixTable::init(u8 ssdHdd, u8 ssdSasSata, u8 hddSasSata) {
    if (initialised) {
        return 0;
    }
    ssdHddMix = ssdHdd;
    ssdSasSataMix = ssdSasSata;
    hddSasSataMix = hddSasSata;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            matrix[i][j] = isMixAllowedBy(getPermissions(), i, j);
        }
    }
    initialised = 1;
    return 0;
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

u8 DriveMixTable::isMixAllowed(i32 class1, i32 class2) const {
    if (class1 < 0 || class1 > 3 || class2 < 0 || class2 > 3) {
        return 0;
    }
    return matrix[class1][class2];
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
