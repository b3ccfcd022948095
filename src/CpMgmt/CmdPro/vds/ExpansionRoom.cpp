// The room a virtual drive has to grow without new drives, as both syntaxes' expansion commands work it out.
#include "CpMgmt/CmdPro/vds/ExpansionRoom.h"

#include "core/SizeText.h"
#include "raid/Array.h"
#include "raid/RaidElement.h"
#include "raid/RaidMath.h"
#include "raid/VirtualDisk.h"

namespace expansion {

int extentDataSize(Array* array, ArraySpaceInfo* extent, u64* out) {
    ArrayHmg* hmg = dynamic_cast<ArrayHmg*>(array);
    return hmg != nullptr ? hmg->getExtentDataSize(extent, out) : -1;
}

bool roomAfterSpan(List<ArraySpaceInfo*>* free, u64 start, u64 blocks) {
    if (free == nullptr || free->size() == 0) {
        return false;
    }
    if (start == 0) {
        return true;
    }
    for (u32 i = 0; i < free->size(); ++i) {
        ArraySpaceInfo* extent = free->get(i);
        if (extent != nullptr && extent->getStart() >= start + blocks) {
            return true;
        }
    }
    return false;
}

int growthOnDrives(VirtualDisk* vd, u64 minDrive, u64 taken, u64* out) {
    u8 level = 0;
    u8 drives = 0;
    u64 size = 0;
    int status = vd->getRaidLevel(&level);
    if (status == 0) {
        status = vd->getNumDrives(&drives);
    }
    if (status == 0) {
        status = vd->getSize(&size);
    }
    if (status != 0) {
        return status;
    }
    u64 full = 0;
    if (!raidDataBlocks(level, drives, minDrive, &full)) {
        return -1;
    }
    // Other drives on the array hold part of it: nothing is left rather than a wrapped count.
    const u64 used = size + taken;
    *out = used < size || full <= used ? 0 : full - used;
    return 0;
}

std::string sizeShown(u64 blocks, bool dashForZero) {
    const u64 kb = blocks / 2;
    return kb == 0 && dashForZero ? std::string("-") : sizeText(kb);
}

} // namespace expansion
