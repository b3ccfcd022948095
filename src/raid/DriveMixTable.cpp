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
            bool ssdI = i >= 2;
            bool ssdJ = j >= 2;
            if (i == j) {
                matrix[i][j] = 1;
            } else if (ssdI != ssdJ) {
                matrix[i][j] = ssdHddMix;
            } else {
                matrix[i][j] = ssdI ? ssdSasSataMix : hddSasSataMix;
            }
        }
    }
    initialised = 1;
    return 0;
}

u8 DriveMixTable::isMixAllowed(i32 class1, i32 class2) const {
    if (class1 < 0 || class1 > 3 || class2 < 0 || class2 > 3) {
        return 0;
    }
    return matrix[class1][class2];
}

i32 DriveMixTable::driveClass(PhysicalDevice* pd) {
    u8 interfaceType = 0;
    u8 media = 1;
    bool sas = pd && pd->getInterfaceType(&interfaceType) == 0 && interfaceType == kInterfaceSas;
    bool ssd = !pd || pd->getMediaType(&media) != 0 || media != 0;
    return (ssd ? 2 : 0) + (sas ? 0 : 1);
}
