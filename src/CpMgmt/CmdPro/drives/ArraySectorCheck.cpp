// The sector-size check of a drive that joins an array, as a spare or in a missing row.
#include "CpMgmt/CmdPro/drives/ArraySectorCheck.h"

#include "fwdata/ConfigView.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

bool matchesArraySector(RaidManager* manager, const ConfigView& config, u32 arrayIndex, PhysicalDevice* pd) {
    const u16 member = config.firstPresentDrive(arrayIndex);
    PhysicalDevice* memberPd = member != kNoDevice ? manager->getPd(member) : nullptr;
    if (memberPd == nullptr) {
        return true;
    }
    u16 own = 0;
    u16 theirs = 0;
    pd->getSectorSize(&own);
    memberPd->getSectorSize(&theirs);
    return own == theirs;
}
