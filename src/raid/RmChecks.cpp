// The configuration manager's checks before a configuration changes: usable drives, copyback, room for a
// new virtual drive, spares for an array and the drive group a set of spans designates.
#include "core/ExitStatus.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/SnapShotRaidManager.h"
#include "raid/Spare.h"
#include "raid/VirtualDisk.h"
#include "wire/blocks/PdInfo.h"

namespace {

constexpr int kNoUsableDrive = 12;
constexpr int kNoUnconfiguredGood = 11;
constexpr int kVdLimitReached = 26;
constexpr int kRebuildRunning = 28;
constexpr int kNoRoom = 3;
constexpr u8 kInterfaceSata = 3;
constexpr u16 kMissingDeviceId = 0xFFFF;
constexpr u8 kVdOptimal = 3;

u64 coercedSizeOf(PhysicalDevice* pd) {
    u64 size = 0;
    pd->getCoercedSize(&size);
    return size;
}

u16 stateOf(PhysicalDevice* pd) {
    u16 state = 0;
    pd->getFirmwareState(&state);
    return state;
}

int bySize(const void* a, const void* b) {
    u64 first = coercedSizeOf(*static_cast<PhysicalDevice* const*>(a));
    u64 second = coercedSizeOf(*static_cast<PhysicalDevice* const*>(b));
    return first < second ? -1 : first > second ? 1 : 0;
}

bool isGood(PhysicalDevice* pd) {
    u8 good = 0;
    return pd->isUnconfiguredGood(&good) == 0 && good == 1;
}

// The vd count against the controller's limit: 0 with *full set or not, else a read's failure.
int isVdCountAtLimit(RaidManager* manager, u8* full) {
    u8 count = 0;
    u8 max = 0;
    Adapter* adapter = nullptr;
    int status = manager->getVdCount(&count);
    if (status == 0) {
        status = manager->getAdapter(&adapter);
    }
    if (status == 0) {
        status = adapter ? adapter->getMaxVdCount(&max) : -1;
    }
    *full = status == 0 && count == max;
    return status;
}

// The refusal of one more virtual drive: its firmware status, also kept for the run's exit code so that
// the legacy exit line describes it.
int vdLimitReached() {
    setExitStatus(kExitStatusBase + kVdLimitReached);
    return kVdLimitReached;
}

bool holdsRebuildingDrive(Array* array) {
    ArrayList<PhysicalDevice*>* pds = nullptr;
    if (array->getPdList(&pds) != 0 || pds == nullptr) {
        return false;
    }
    for (u32 i = 0; i < pds->size(); ++i) {
        if (pds->get(i) && stateOf(pds->get(i)) == PD_STATE_REBUILD) {
            return true;
        }
    }
    return false;
}

bool hasSpareOnDrive(List<Spare*>* spares, PhysicalDevice* pd) {
    for (u32 i = 0; spares && i < spares->size(); ++i) {
        PhysicalDevice* drive = nullptr;
        if (spares->get(i) && spares->get(i)->getPhysicalDevice(&drive) == 0 && drive == pd) {
            return true;
        }
    }
    return false;
}

bool sameSlot(PhysicalDevice* a, PhysicalDevice* b) {
    u16 enclA = 0, enclB = 0;
    u8 slotA = 0, slotB = 0;
    return a->getEnclDeviceId(&enclA) == 0 && b->getEnclDeviceId(&enclB) == 0 && a->getSlotNumber(&slotA) == 0 &&
           b->getSlotNumber(&slotB) == 0 && enclA == enclB && slotA == slotB;
}

// A lost drive of an array whose first virtual drive is not optimal: the span may lack it.
bool lostDriveOfDegraded(Array* array, ArrayList<PhysicalDevice*>* members) {
    bool lost = false;
    for (u32 i = 0; i < members->size(); ++i) {
        u16 id = 0;
        if (members->get(i) && members->get(i)->getDeviceId(&id) == 0 && id == kMissingDeviceId) {
            lost = true;
        }
    }
    ArrayList<VirtualDisk*>* vds = nullptr;
    u8 state = kVdOptimal;
    return lost && array->getVdList(&vds) == 0 && vds && vds->get(0) && vds->get(0)->getState(&state) == 0 &&
           state != kVdOptimal;
}

// Whether every drive of the array has a drive of the span in its slot.
bool spanMatches(ArrayList<PhysicalDevice*>* members, ArrayList<PhysicalDevice*>* span) {
    if (members->size() != span->size()) {
        return false;
    }
    for (u32 i = 0; i < members->size(); ++i) {
        bool found = false;
        for (u32 j = 0; !found && j < span->size(); ++j) {
            found = members->get(i) && span->get(j) && sameSlot(members->get(i), span->get(j));
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

bool sameExtents(ArrayList<ArraySpaceInfo*>* first, ArrayList<ArraySpaceInfo*>* other) {
    if (first->size() != other->size()) {
        return false;
    }
    for (u32 i = 0; i < first->size(); ++i) {
        bool found = false;
        for (u32 j = 0; !found && j < other->size(); ++j) {
            found = first->get(i) && first->get(i)->equals(other->get(j));
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

} // namespace

int SnapShotRaidManager::getUnconfiguredGoodPdList(List<PhysicalDevice*>** out, u8 sataOnly) {
    List<PhysicalDevice*>* unconfigured = nullptr;
    int status = getUnconfiguredPdList(&unconfigured);
    if (status != 0) {
        return status;
    }
    ArrayList<PhysicalDevice*>* good = new ArrayList<PhysicalDevice*>(4);
    for (u32 i = 0; unconfigured && i < unconfigured->size(); ++i) {
        PhysicalDevice* pd = unconfigured->get(i);
        if (pd == nullptr) {
            delete good;
            return -1;
        }
        u8 interfaceType = 0;
        if (isGood(pd) && (!sataOnly || (pd->getInterfaceType(&interfaceType) == 0 && interfaceType == kInterfaceSata))) {
            good->add(pd);
        }
    }
    if (good->size() == 0) {
        delete good;
        return kNoUsableDrive;
    }
    good->sort(bySize);
    *out = good;
    return 0;
}

int SnapShotRaidManager::canCopyback(PhysicalDevice* source, PhysicalDevice* target, u8* ok) {
    *ok = 0;
    Array* array = nullptr;
    ArrayList<PhysicalDevice*>* members = nullptr;
    if (source == nullptr || target == nullptr || source->getArray(&array) != 0 || array == nullptr ||
        array->getPdList(&members) != 0 || !canMixWithAll(target, members)) {
        return 0;
    }
    const u16 sourceState = stateOf(source);
    const u16 targetState = stateOf(target);
    const u64 sourceSize = coercedSizeOf(source);
    const u64 targetSize = coercedSizeOf(target);
    if (sourceState == PD_STATE_ONLINE) {
        if (targetSize < sourceSize) {
            return 0;
        }
        if (targetState == PD_STATE_UNCONFIGURED_GOOD) {
            *ok = 1;
        } else if (targetState == PD_STATE_HOT_SPARE) {
            List<Spare*>* global = nullptr;
            ArrayList<Spare*>* dedicated = nullptr;
            int status = getSpareList(&global);
            if (status == 0) {
                status = array->getSpareList(&dedicated);
            }
            if (status != 0) {
                return status;
            }
            *ok = hasSpareOnDrive(global, target) || hasSpareOnDrive(dedicated, target) ? 1 : 0;
        }
        return 0;
    }
    if (sourceState == PD_STATE_UNCONFIGURED_GOOD || sourceState == PD_STATE_HOT_SPARE) {
        u8 allowed = 0;
        if (sourceSize >= targetSize && targetState == PD_STATE_ONLINE &&
            target->isStartCopybackAllowed(&allowed) == 0 && allowed == 1) {
            *ok = 1;
        }
    }
    return 0;
}

int SnapShotRaidManager::canAddVdOnFreshPds(u8* ok, u8* nonPiDriveSeen) {
    *nonPiDriveSeen = 0;
    u8 full = 0;
    int status = isVdCountAtLimit(this, &full);
    if (status != 0) {
        return status;
    }
    if (full) {
        *ok = 0;
        return vdLimitReached();
    }
    List<PhysicalDevice*>* unconfigured = nullptr;
    status = getUnconfiguredPdList(&unconfigured);
    if (status != 0) {
        return status;
    }
    for (u32 i = 0; unconfigured && i < unconfigured->size(); ++i) {
        PhysicalDevice* pd = unconfigured->get(i);
        u8 good = 0;
        status = pd ? pd->isUnconfiguredGood(&good) : -1;
        if (status != 0) {
            return status;
        }
        u16 eligible = 0;
        if (pd->isPiEligible(&eligible) != 0 || !eligible) {
            *nonPiDriveSeen = 1;
        }
        if (good) {
            *ok = 1;
            return 0;
        }
    }
    *ok = 0;
    return kNoUnconfiguredGood;
}

int SnapShotRaidManager::canAddVdOnDiskGroup(DiskGroup* dg, u8* ok) {
    *ok = 0;
    u8 full = 0;
    int status = isVdCountAtLimit(this, &full);
    if (status != 0) {
        return status;
    }
    if (full) {
        return vdLimitReached();
    }
    ArrayList<Array*>* arrays = nullptr;
    status = dg ? dg->getArrayList(&arrays) : -1;
    if (status != 0) {
        return status;
    }
    for (u32 i = 0; arrays && i < arrays->size(); ++i) {
        Array* array = arrays->get(i);
        if (array == nullptr) {
            return -1;
        }
        if (holdsRebuildingDrive(array)) {
            return kRebuildRunning;
        }
        ArrayList<VirtualDisk*>* vds = nullptr;
        if (array->getVdList(&vds) != 0 || vds == nullptr) {
            return kNoRoom;
        }
        u8 perArray = 0;
        status = array->getMaxVdPerArray(&perArray);
        if (status != 0) {
            return status;
        }
        if (vds->size() >= perArray) {
            return vdLimitReached();
        }
        ArrayList<ArraySpaceInfo*>* extents = nullptr;
        status = array->getFreeSpaceList(&extents);
        if (status != 0) {
            return status;
        }
        const bool empty = extents == nullptr || extents->size() == 0;
        deleteSpaceList(extents);
        if (empty) {
            return kNoRoom;
        }
    }
    *ok = 1;
    return 0;
}

int SnapShotRaidManager::fitsArray(PhysicalDevice* pd, Array* array, int (Array::*needed)(u64*), u8* fits) {
    ArrayList<PhysicalDevice*>* members = nullptr;
    int status = array->getPdList(&members);
    if (status != 0) {
        return status;
    }
    if (!canMixWithAll(pd, members)) {
        return 0;
    }
    u64 want = 0;
    u64 have = 0;
    if ((status = (array->*needed)(&want)) != 0 || (status = pd->getCoercedSize(&have)) != 0) {
        return status;
    }
    *fits = have >= want ? 1 : 0;
    return 0;
}

int SnapShotRaidManager::canDedicateToArray(PhysicalDevice* pd, Array* array, u8* ok) {
    *ok = 0;
    if (pd == nullptr || array == nullptr) {
        return -1;
    }
    u8 redundant = 0;
    int status = array->isRedundant(&redundant);
    if (status != 0 || !redundant) {
        return status;
    }
    u8 good = 0;
    status = pd->isUnconfiguredGood(&good);
    if (status != 0 || !good) {
        return status;
    }
    return fitsArray(pd, array, &Array::getMinPdSize, ok);
}

int SnapShotRaidManager::canSpareArray(Spare* spare, Array* array, u8* ok) {
    *ok = 0;
    if (spare == nullptr || array == nullptr) {
        return -1;
    }
    u8 redundant = 0;
    int status = array->isRedundant(&redundant);
    if (status != 0 || !redundant) {
        return status;
    }
    PhysicalDevice* pd = nullptr;
    status = spare->getPhysicalDevice(&pd);
    if (status != 0) {
        return status;
    }
    return pd ? fitsArray(pd, array, &Array::getSize, ok) : -1;
}

int SnapShotRaidManager::findDiskGroupForSpans(List<ArrayList<PhysicalDevice*>*>* spans, DiskGroup** out) {
    if (spans == nullptr) {
        return kSpansNone;
    }
    if (spans->size() == 0) {
        return kSpansEmpty;
    }
    for (u32 i = 0; i < spans->size(); ++i) {
        if (spans->get(i) == nullptr) {
            return kSpansNone;
        }
        if (spans->get(i)->size() == 0) {
            return kSpansEmpty;
        }
    }
    PhysicalDevice* first = spans->get(0)->get(0);
    u8 good = 0;
    u16 state = 0;
    if (first == nullptr || first->isUnconfiguredGood(&good) != 0 || (!good && first->getFirmwareState(&state) != 0)) {
        return kSpansUnreadable;
    }
    const u32 width = spans->get(0)->size();
    for (u32 i = 0; i < spans->size(); ++i) {
        ArrayList<PhysicalDevice*>* span = spans->get(i);
        for (u32 j = 0; j < span->size(); ++j) {
            u8 other = 0;
            if (span->get(j) == nullptr || span->get(j)->isUnconfiguredGood(&other) != 0) {
                return kSpansUnreadable;
            }
            if (other != good) {
                return kSpansMixConfigured;
            }
        }
        if (span->size() != width) {
            return kSpansUneven;
        }
    }
    if (good) {
        *out = nullptr;
        return kSpansFit;
    }
    return matchSpanArrays(spans, out);
}

int SnapShotRaidManager::matchSpanArrays(List<ArrayList<PhysicalDevice*>*>* spans, DiskGroup** out) {
    bool lostDrive = false;
    Array* last = nullptr;
    for (u32 i = 0; i < spans->size(); ++i) {
        ArrayList<PhysicalDevice*>* span = spans->get(i);
        ArrayList<PhysicalDevice*>* members = nullptr;
        if (span->get(0)->getArray(&last) != 0 || last == nullptr || last->getPdList(&members) != 0 ||
            members == nullptr) {
            return kSpansUnreadable;
        }
        if (!lostDrive && lostDriveOfDegraded(last, members)) {
            lostDrive = true;
        }
        if (!lostDrive && !spanMatches(members, span)) {
            return kSpansNotArray;
        }
    }
    DiskGroup* group = nullptr;
    if (last->getDiskGroup(&group) != 0 || group == nullptr) {
        return kSpansNoGroup;
    }
    ArrayList<Array*>* arrays = nullptr;
    if (group->getArrayList(&arrays) != 0 || arrays == nullptr) {
        return kSpansGroupUnreadable;
    }
    if (arrays->size() != spans->size()) {
        return kSpansNotGroup;
    }
    for (u32 i = 0; i < arrays->size(); ++i) {
        bool covered = false;
        for (u32 j = 0; !covered && j < spans->size(); ++j) {
            Array* holder = nullptr;
            if (spans->get(j)->get(0)->getArray(&holder) != 0) {
                return kSpansGroupUnreadable;
            }
            covered = holder == arrays->get(i);
        }
        if (!covered) {
            return kSpansNotGroup;
        }
    }
    ArrayList<ArraySpaceInfo*>* reference = nullptr;
    int result = kSpansFit;
    for (u32 i = 0; result == kSpansFit && i < arrays->size(); ++i) {
        ArrayList<ArraySpaceInfo*>* extents = nullptr;
        if (arrays->get(i)->getFreeSpaceList(&extents) != 0 || extents == nullptr || extents->size() == 0) {
            result = kSpansNoFreeSpace;
        } else if (reference == nullptr) {
            reference = extents;
            extents = nullptr;
        } else if (!sameExtents(reference, extents)) {
            result = kSpansExtentsDiffer;
        }
        deleteSpaceList(extents);
    }
    deleteSpaceList(reference);
    if (result == kSpansFit) {
        *out = group;
    }
    return result;
}
