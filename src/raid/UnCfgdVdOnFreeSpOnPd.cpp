// The plan of a virtual drive in a free extent of an existing drive group.
#include "raid/UnCfgdVdOnFreeSpOnPd.h"

#include <algorithm>

#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {

// The group's first array when it is homogeneous; -1 without one, or the list read's failure.
int firstArray(DiskGroup* dg, ArrayList<Array*>** arrays, Array** out) {
    if (dg == nullptr) {
        return -1;
    }
    int status = dg->getArrayList(arrays);
    if (status != 0) {
        return status;
    }
    *out = *arrays ? (*arrays)->get(0) : nullptr;
    return *out != nullptr && (*out)->isHomogeneous() == 1 ? 0 : -1;
}

// Drive count of an array; the list read's failure, -1 without a list.
int driveCount(Array* array, u64* out) {
    ArrayList<PhysicalDevice*>* pds = nullptr;
    int status = array->getPdList(&pds);
    if (status != 0) {
        return status;
    }
    if (pds == nullptr) {
        return -1;
    }
    *out = pds->size();
    return 0;
}

} // namespace

UnCfgdVdOnFreeSpOnPd::UnCfgdVdOnFreeSpOnPd(Controller* controller, u8 stripSize, u8 ioPolicy, u8 writePolicy,
                                           u8 readPolicy, u8 cacheWhenBbuBad, DiskGroup* diskGroup)
    : UnConfiguredVd(controller, stripSize, ioPolicy, writePolicy, readPolicy, cacheWhenBbuBad),
      diskGroup(diskGroup), freeExtent(nullptr) {
    ArrayList<Array*>* arrays = nullptr;
    Array* first = nullptr;
    ArrayList<VirtualDisk*>* vds = nullptr;
    u8 security = 0;
    // The plan takes over the setting of the first virtual drive in the group's first array. If a
    // step of this chain fails, encryptionType keeps the value the base class gave it and
    // construction still succeeds.
    if (firstArray(diskGroup, &arrays, &first) == 0 && first->getVdList(&vds) == 0 && vds != nullptr &&
        vds->get(0) != nullptr && vds->get(0)->getLdParam10(&security) == 0) {
        encryptionType = security;
    }
}

UnCfgdVdOnFreeSpOnPd::~UnCfgdVdOnFreeSpOnPd() {}

UnCfgdVdOnFreeSpOnPd* UnCfgdVdOnFreeSpOnPd::create(Controller* controller, DiskGroup* dg) {
    Defaults d;
    // Defaults have to be readable from the controller before a plan exists, so callers must
    // expect null.
    if (controller == nullptr || dg == nullptr || readDefaults(controller, &d) != 0) {
        return nullptr;
    }
    return new UnCfgdVdOnFreeSpOnPd(controller, d.stripSize, d.ioPolicy, d.writePolicy, d.readPolicy,
                                    d.cacheWhenBbuBad, dg);
}

int UnCfgdVdOnFreeSpOnPd::getDiskGroup(DiskGroup** out) {
    *out = diskGroup;
    return 0;
}

int UnCfgdVdOnFreeSpOnPd::setFreeExtent(ArraySpaceInfo* extent) {
    if (extent == nullptr) {
        return -1;
    }
    // Only the pointer is kept and the destructor does not free it, so the extent must outlive its
    // use in computeMaxSize.
    freeExtent = extent;
    return 0;
}

int UnCfgdVdOnFreeSpOnPd::getFreeExtent(ArraySpaceInfo** out) {
    if (out == nullptr) {
        return -1;
    }
    *out = freeExtent;
    return 0;
}

int UnCfgdVdOnFreeSpOnPd::getFreeSpaceInfo(ArrayList<ArraySpaceInfo*>** out) {
    if (out == nullptr || diskGroup == nullptr) {
        return -1;
    }
    ArrayList<Array*>* arrays = nullptr;
    int status = diskGroup->getArrayList(&arrays);
    if (status != 0) {
        return status;
    }
    // Only the first array is asked for free space, and it has to be an ArrayHmg; otherwise the
    // result is -1.
    ArrayHmg* first = arrays ? dynamic_cast<ArrayHmg*>(arrays->get(0)) : nullptr;
    if (first == nullptr) {
        return -1;
    }
    ArrayList<ArraySpaceInfo*>* extents = nullptr;
    status = first->getFreeSpaceList(&extents);
    if (status != 0) {
        return status;
    }
    // The index moves only when an entry is kept, because remove shifts the next one into its
    // place. With sizes small, large, small, the first goes at 0, the large one stays at 0, and
    // the last goes at 1, leaving one entry.
    for (u32 i = 0; i < extents->size();) {
        ArraySpaceInfo* extent = extents->get(i);
        if (extent == nullptr) {
            // On this path the list is freed here. On success it passes to the caller together
            // with the extents left in it.
            deleteSpaceList(extents);
            return -1;
        }
        u64 data = 0;
        if (first->getExtentDataSize(extent, &data) != 0) {
            // An extent whose data size cannot be read is treated as empty, so it meets the
            // minimum-size test with 0.
            data = 0;
        }
        if (data < kMinVdSize) {
            delete extent;
            extents->remove(i);
        } else {
            ++i;
        }
    }
    *out = extents;
    return 0;
}

int UnCfgdVdOnFreeSpOnPd::computeMaxSize(u64* out) {
    // Both setFreeExtent and a RAID level are needed first; getPossibleRaidLevels sets the level
    // as a side effect.
    if (freeExtent == nullptr || diskGroup == nullptr || raidLevel == kNoRaidLevel) {
        return -1;
    }
    ArrayList<Array*>* arrays = nullptr;
    int status = diskGroup->getArrayList(&arrays);
    if (status != 0) {
        return status;
    }
    if (arrays == nullptr || arrays->get(0) == nullptr) {
        return -1;
    }
    u64 n = 0;
    status = driveCount(arrays->get(0), &n);
    if (status != 0) {
        return status;
    }
    u64 capacity = 0;
    // The extent's size is cut by the strip mask before the capacity of one span is worked out.
    // That capacity is then multiplied by the number of arrays, so the first array's drive count
    // stands for them all: two arrays of capacity 100 give 200.
    if (!vdplan::spanCapacity(raidLevel, n, freeExtent->getSize() & stripMask(), &capacity)) {
        return -1;
    }
    *out = arrays->size() * capacity;
    return 0;
}

int UnCfgdVdOnFreeSpOnPd::getActualSize(u64* out) {
    bool whole = false;
    int status = takeWholeSize(out, &whole);
    // takeWholeSize can settle the answer alone, in which case the per-array calculation is
    // skipped.
    if (status != 0 || whole) {
        return status;
    }
    if (RaidManager::getInstance(controller) == nullptr) {
        return -1;
    }
    ArrayList<Array*>* arrays = nullptr;
    status = diskGroup->getArrayList(&arrays);
    if (status != 0) {
        return status;
    }
    if (arrays == nullptr || arrays->size() == 0) {
        return -1;
    }
    // The request is raised to the minimum before it is split, and the division drops the
    // remainder: 1001 over two arrays gives 500 each if the minimum is lower.
    const u64 share = std::max(size, kMinVdSize) / arrays->size();
    u64 total = 0;
    for (u32 i = 0; i < arrays->size(); ++i) {
        if (arrays->get(i) == nullptr) {
            return -1;
        }
        u64 n = 0;
        // Each array's own drive count is used here, unlike in computeMaxSize.
        status = driveCount(arrays->get(i), &n);
        if (status != 0) {
            return status;
        }
        u64 perDrive = 0;
        u64 capacity = 0;
        // The share is turned into a size per drive, cut by the strip mask and turned back into a
        // capacity. The total can therefore differ from the requested size.
        if (!vdplan::perDriveShare(raidLevel, n, share, &perDrive) ||
            !vdplan::spanCapacity(raidLevel, n, perDrive & stripMask(), &capacity)) {
            return -1;
        }
        total += capacity;
    }
    *out = total;
    return 0;
}

int UnCfgdVdOnFreeSpOnPd::validate(u8* ok) {
    return validateSizes(ok, false);
}

int UnCfgdVdOnFreeSpOnPd::getPossibleRaidLevels(ArrayList<u8>** out) {
    ArrayList<Array*>* arrays = nullptr;
    Array* first = nullptr;
    int status = firstArray(diskGroup, &arrays, &first);
    if (status != 0) {
        return status;
    }
    ArrayList<VirtualDisk*>* vds = nullptr;
    status = first->getVdList(&vds);
    if (status != 0) {
        return status;
    }
    // The existing virtual drive dictates the level, so a group without one gives -1 instead of a
    // choice.
    VirtualDisk* vd = vds ? vds->get(0) : nullptr;
    if (vd == nullptr) {
        return -1;
    }
    u8 level = 0;
    u8 depth = 0;
    if ((status = vd->getRaidLevel(&level)) != 0 || (status = vd->getSpanDepth(&depth)) != 0) {
        return status;
    }
    u8 code = kNoRaidLevel;
    // The span depth separates plain from spanned levels: level 5 gives 5 at depth 1 and kRaid50
    // at depth 2. Level 0 ignores the depth.
    switch (level) {
    case 0:
        code = 0;
        break;
    case 1:
        code = depth == 1 ? 1 : kRaid10;
        break;
    case 5:
        code = depth == 1 ? 5 : kRaid50;
        break;
    case 6:
        code = depth == 1 ? 6 : kRaid60;
        break;
    default:
        return -1;
    }
    ArrayList<u8>* levels = new ArrayList<u8>(4);
    // Asking for the levels also selects the single one found, which computeMaxSize and
    // getActualSize then work with.
    raidLevel = code;
    levels->add(code);
    *out = levels;
    return 0;
}
