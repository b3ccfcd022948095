// Which drive classes may share a virtual drive, from three controller permissions fixed by the first
// controller refreshed in the run.
#pragma once

#include "core/Types.h"

class PhysicalDevice;

// The three controller permissions: solid state with hard disks, SAS with SATA solid state, SAS with
// SATA hard disks.
struct MixPermissions {
    u8 ssdHdd;
    u8 ssdSasSata;
    u8 hddSasSata;
};

class DriveMixTable {
public:
    static DriveMixTable* getInstance();

    // Whether two drive classes may share a virtual drive under the permissions.
    static u8 isMixAllowedBy(const MixPermissions& permissions, i32 class1, i32 class2);
    MixPermissions getPermissions() const { return {ssdHddMix, ssdSasSataMix, hddSasSataMix}; }

    int init(u8 ssdHdd, u8 ssdSasSata, u8 hddSasSata);
    u8 isMixAllowed(i32 class1, i32 class2) const;
    u8 getSsdHddMix() const { return ssdHddMix; }
    u8 getSsdSasSataMix() const { return ssdSasSataMix; }
    u8 getHddSasSataMix() const { return hddSasSataMix; }

    // Class of a drive: 0 SAS hard disk, 1 other hard disk, 2 SAS solid-state, 3 other solid-state.
    static i32 driveClass(PhysicalDevice* pd);
    static i32 classOf(u8 interfaceType, bool ssd);

private:
    DriveMixTable();
    u8 ssdHddMix;
    u8 ssdSasSataMix;
    u8 hddSasSataMix;
    u8 matrix[4][4];
    u8 initialised;
};
