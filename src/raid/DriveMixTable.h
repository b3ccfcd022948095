// Which drive classes may share a virtual drive, from the three drive-mixing permissions of one
// controller; each configuration manager keeps the table of its own controller.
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
    // Nothing mixes: each class only with itself.
    DriveMixTable() : permissions{0, 0, 0} {}
    explicit DriveMixTable(const MixPermissions& permissions) : permissions(permissions) {}

    // Whether two drive classes may share a virtual drive under the permissions.
    static u8 isMixAllowedBy(const MixPermissions& permissions, i32 class1, i32 class2);
    MixPermissions getPermissions() const { return permissions; }

    u8 isMixAllowed(i32 class1, i32 class2) const { return isMixAllowedBy(permissions, class1, class2); }
    u8 getSsdHddMix() const { return permissions.ssdHdd; }
    u8 getSsdSasSataMix() const { return permissions.ssdSasSata; }
    u8 getHddSasSataMix() const { return permissions.hddSasSata; }

    // Class of a drive: 0 SAS hard disk, 1 other hard disk, 2 SAS solid-state, 3 other solid-state.
    static i32 driveClass(PhysicalDevice* pd);
    static i32 classOf(u8 interfaceType, bool ssd);

private:
    MixPermissions permissions;
};
