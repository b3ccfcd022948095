// The plan of a virtual drive in a free extent of an existing drive group: the same drives, level family
// and security as the group's drives, the same extent on every array of the group.
#pragma once

#include "raid/UnConfiguredVd.h"

class ArraySpaceInfo;
class DiskGroup;

class UnCfgdVdOnFreeSpOnPd : public UnConfiguredVd {
public:
    // Takes the group's security setting from its first virtual drive.
    UnCfgdVdOnFreeSpOnPd(Controller* controller, u8 stripSize, u8 ioPolicy, u8 writePolicy, u8 readPolicy,
                         u8 cacheWhenBbuBad, DiskGroup* diskGroup);
    ~UnCfgdVdOnFreeSpOnPd() override;

    // A plan on the group with the controller's defaults; null for no controller or group, or when the
    // defaults cannot be read or are unusable.
    static UnCfgdVdOnFreeSpOnPd* create(Controller* controller, DiskGroup* dg);

    int getDiskGroup(DiskGroup** out);
    // The chosen extent, one of those getFreeSpaceInfo handed out; -1 for null.
    int setFreeExtent(ArraySpaceInfo* extent);
    // -1 for a null out.
    int getFreeExtent(ArraySpaceInfo** out);
    u8 isOnFreeSpace() { return 1; }
    // The free extents of the group's first array that hold at least 100 MiB of data, in a new list the
    // caller owns with its extents.
    int getFreeSpaceInfo(ArrayList<ArraySpaceInfo*>** out);
    // The largest drive the chosen extent allows over the whole group.
    int computeMaxSize(u64* out) override;

    // The one level of the group's drives; it becomes the plan's level.
    int getPossibleRaidLevels(ArrayList<u8>** out) override;
    int getActualSize(u64* out) override;
    int validate(u8* ok) override;

private:
    DiskGroup* diskGroup;       // not owned
    ArraySpaceInfo* freeExtent; // not owned
};
