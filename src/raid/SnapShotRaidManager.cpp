// The configuration manager that keeps one snapshot of the configuration per refresh and answers the list.
#include "raid/SnapShotRaidManager.h"

#include "core/ExitStatus.h"
#include "fwdata/config/RmData.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/DriveMixTable.h"
#include "core/EnclSlotId.h"
#include "raid/PhysicalDevice.h"
#include "raid/RmCfg.h"
#include "raid/VirtualDisk.h"

namespace {

// Reads adapter, drives and configuration through rmData in refresh, keeps the pointers as members
// and answers later queries from them. When config is null, a query refreshes first, goes to the
// data source, or returns -1, depending on the method. Drive places and virtual-drive groups are
// looked up in hash maps that are built on first use and tied to the config pointer they describe.
// The kept lists and objects belong to the manager and die in dropSnapshot, so callers must not
// hold them across a refresh. buildConfig swaps in another configuration but parks the old one,
// because other members still point into it.
void appendAll(List<PhysicalDevice*>* to, List<PhysicalDevice*>* from) {
    for (u32 i = 0; from && i < from->size(); ++i) {
        to->add(from->get(i));
    }
}

// One of the snapshot's lists; -1 without a snapshot.
template <class T> int snapshotList(const RmCfg* config, List<T*>* (RmCfg::*get)() const, List<T*>** out) {
    if (config == nullptr) {
        return -1;
    }
    *out = (config->*get)();
    // Success says only that a configuration was there. The list itself may still be null, which
    // is why findDrivePlace and findVdGroup test both the status and the pointer.
    return 0;
}

// The kept object, read once through the data source while none is kept.
template <class T> int keptOrRead(RmData* rmData, int (RmData::*read)(T**), T*& kept, T** out) {
    if (kept == nullptr) {
        // kept is a reference to the member, so a successful read lands in the manager itself.
        // Later calls then return the same object, and dropSnapshot deletes it.
        int status = (rmData->*read)(&kept);
        if (status != 0) {
            return status;
        }
    }
    *out = kept;
    return 0;
}

// Deletes the list's elements and empties it.
template <class T> void deleteEach(ArrayList<T*>& list) {
    // The loop works on index 0 throughout and relies on remove to shrink the list by one each
    // time.
    while (list.size() > 0) {
        delete list.get(0);
        list.remove(0);
    }
}

} // namespace

// Nothing is read here. A null config means that there is no snapshot yet, and null placesOf and
// vdGroupsOf mean that the maps are not built.
SnapShotRaidManager::SnapShotRaidManager(RmData* rmData, Controller* controller)
    : RaidManager(rmData, controller), mixTable(), adapter(nullptr), allPds(nullptr), config(nullptr),
      unconfiguredPds(nullptr), systemPds(nullptr), foreignCount(-1), replacedConfigs(4), readLists(4),
      readVds(4), placesOf(nullptr), placesEnd(0xFF), vdGroupsOf(nullptr),
      vdGroupsEnd(0) {}

SnapShotRaidManager::~SnapShotRaidManager() {
    dropSnapshot();
}

// Runs both at the start of refresh and from the destructor, so an owned pointer added to the
// class has to be released here too.
void SnapShotRaidManager::dropSnapshot() {
    delete allPds;
    allPdIndex.reset();
    delete unconfiguredPds;
    delete systemPds;
    delete config;
    deleteEach(replacedConfigs);
    deleteEach(readLists);
    deleteEach(readVds);
    delete adapter;
    // The maps are recognised as current by comparing config pointers. A new configuration could
    // be allocated at the address of the one just deleted, and a stale map would then pass for a
    // current one, so the marks are cleared here.
    forgetIndexes();
    // refresh can return early and leave some members unread. Null makes the next drop harmless
    // for those, since deleting null does nothing.
    allPds = nullptr;
    unconfiguredPds = nullptr;
    systemPds = nullptr;
    config = nullptr;
    adapter = nullptr;
}

// Returns the first failing status, except for the system drives. A failure before the
// configuration is read leaves config null, so the list queries act as if there were no snapshot,
// while members read earlier stay until the next drop.
int SnapShotRaidManager::refresh() {
    dropSnapshot();
    rmData->refresh();
    int status = rmData->getAdapter(&adapter);
    if (status != 0) {
        return status;
    }
    status = rmData->getUnusedPdList(&unconfiguredPds);
    if (status != 0) {
        return status;
    }
    allPds = new ArrayList<PhysicalDevice*>(4);
    if (allPds == nullptr) {
        return -1;
    }
    // allPds shares its PhysicalDevice pointers with the other lists and does not filter
    // duplicates. Two unconfigured drives, one system drive and two arrays of three drives give
    // nine entries.
    appendAll(allPds, unconfiguredPds);
    // A failure here is tolerated, unlike the reads around it: the snapshot goes on without system
    // drives.
    if (rmData->getJbodPdList(&systemPds) == 0) {
        appendAll(allPds, systemPds);
    }
    status = rmData->getConfig(&config);
    if (status != 0) {
        return status;
    }
    List<Array*>* arrays = config->getArrayList();
    for (u32 i = 0; arrays && i < arrays->size(); ++i) {
        ArrayList<PhysicalDevice*>* drives = nullptr;
        // An array that is null or whose drive list cannot be read is passed over, and the refresh
        // still succeeds.
        if (arrays->get(i) && arrays->get(i)->getPdList(&drives) == 0) {
            appendAll(allPds, drives);
        }
    }
    // The statuses of the three reads below are ignored, so a permission that its read does not
    // write stays 0.
    MixPermissions permissions = {0, 0, 0};
    if (adapter != nullptr) {
        adapter->isSsdHddMixAllowed(&permissions.ssdHdd);
        adapter->isSsdSasSataMixAllowed(&permissions.ssdSasSata);
        adapter->isHddSasSataMixAllowed(&permissions.hddSasSata);
    }
    mixTable = DriveMixTable(permissions);
    return 0;
}

PhysicalDevice* SnapShotRaidManager::getPdBySlot(EnclSlotId* position) {
    if (position == nullptr) {
        return nullptr;
    }
    for (u32 i = 0; allPds && i < allPds->size(); ++i) {
        PhysicalDevice* pd = allPds->get(i);
        u8 type = 0xFF;
        if (pd == nullptr || pd->getScsiDeviceType(&type) != 0 || (type != 0 && type != 1)) {
            continue;
        }
        u16 encl = 0;
        u8 slot = 0;
        // A drive whose position cannot be read ends the search of the snapshot, whereas a drive
        // of another type is just skipped. In both cases the data source has the last word when
        // nothing matched.
        if (pd->getEnclDeviceId(&encl) != 0 || pd->getSlotNumber(&slot) != 0) {
            break;
        }
        if (encl == position->getEnclId() && slot == position->getSlot()) {
            return pd;
        }
    }
    return rmData->findPd(position);
}

PhysicalDevice* SnapShotRaidManager::getPd(u16 deviceId) {
    PhysicalDevice* pd = allPdIndex.find(allPds, deviceId, true);
    // An id missing from the snapshot is not yet a failure, because the data source is asked
    // before the caller gets its answer.
    return pd != nullptr ? pd : rmData->getPd(deviceId);
}

// Returns 0 with the enclosure's id, or with 0xFFFF when there is no enclosure; 1 when there are
// several; 2 when a drive reports kNoEnclosure; and -1 when a read fails. *out is written only on
// the paths that return 0, apart from what getEnclDeviceId may do.
int SnapShotRaidManager::getSoleEnclId(u16* out) {
    u32 count = 0;
    if (getEnclCount(&count) != 0) {
        return -1;
    }
    if (count == 0) {
        *out = 0xFFFF;
        return 0;
    }
    if (count > 1) {
        return 1;
    }
    if (config == nullptr) {
        // The status is not needed, as the test of allPds below decides whether there are drives
        // to go by.
        refresh();
    }
    if (allPds != nullptr && allPds->size() > 0) {
        u16 id = 0xFFFF;
        for (u32 i = 0; i < allPds->size(); ++i) {
            u16 encl = 0;
            if (allPds->get(i) && allPds->get(i)->getEnclDeviceId(&encl) == 0) {
                if (encl == kNoEnclosure) {
                    return 2;
                }
                // Exactly one enclosure was counted, so the last id read stands for it. Drives
                // reporting 32 and 32 give 32, while 32 followed by kNoEnclosure returns 2.
                id = encl;
            }
        }
        *out = id;
        return 0;
    }
    // Without drives to go by, the enclosure at index 0 is asked directly.
    return getEnclDeviceId(0, out) == 0 ? 0 : -1;
}

int SnapShotRaidManager::getConfig(RmCfg** out) {
    return keptOrRead(rmData, &RmData::getConfig, config, out);
}

int SnapShotRaidManager::getAdapter(Adapter** out) {
    return keptOrRead(rmData, &RmData::getAdapter, adapter, out);
}

int SnapShotRaidManager::getDiskGroupList(List<DiskGroup*>** out) {
    if (config == nullptr) {
        // getVdList, getArrayList and getSpareList do not refresh on their own, but this one does.
        // The status can be dropped because snapshotList returns -1 if config is still null.
        refresh();
    }
    return snapshotList(config, &RmCfg::getDiskGroupList, out);
}

void SnapShotRaidManager::forgetIndexes() {
    drivePlaces.clear();
    placesOf = nullptr;
    vdGroups.clear();
    vdGroupsOf = nullptr;
}

void SnapShotRaidManager::indexDrivePlaces(List<DiskGroup*>* groups) {
    drivePlaces.clear();
    // Set before the walk, so a walk that ends early also counts as done and is not repeated on
    // each look-up.
    placesOf = config;
    placesEnd = 0xFF;
    for (u32 i = 0; i < groups->size(); ++i) {
        ArrayList<Array*>* arrays = nullptr;
        DiskGroup* group = groups->get(i);
        if (group == nullptr || group->getArrayList(&arrays) != 0) {
            continue;
        }
        for (u32 j = 0; j < arrays->size(); ++j) {
            Array* array = arrays->get(j);
            if (array == nullptr) {
                return; // drives not met so far are in no group
            }
            ArrayList<PhysicalDevice*>* pds = nullptr;
            int status = array->getPdList(&pds);
            if (status != 0) {
                // Cut to the low byte, so a status of -1 is answered as 0xFF, the same value as
                // for a drive in no group.
                placesEnd = status & 0xFF;
                return;
            }
            for (u32 k = 0; pds != nullptr && k < pds->size(); ++k) {
                u16 id = 0xFFFF;
                PhysicalDevice* pd = pds->get(k);
                if (pd != nullptr && pd->getDeviceId(&id) == 0) {
                    // emplace does not overwrite an existing key. Drive 9 met third in the second
                    // array of group 0 is stored as group 0, span 1, row 2, and keeps that place
                    // if it turns up again.
                    drivePlaces.emplace(id, DrivePlace{u8(i), u8(j), u8(k)}); // the first place stays
                }
            }
        }
    }
}

int SnapShotRaidManager::findDrivePlace(u16 deviceId, u8* group, u8* span, u8* row) {
    List<DiskGroup*>* groups = nullptr;
    int status = getDiskGroupList(&groups);
    if (status != 0 || groups == nullptr) {
        return status != 0 ? status & 0xFF : 0xFF;
    }
    // The null test matters because a cleared placesOf and a null config would compare equal.
    if (placesOf != config || config == nullptr) {
        indexDrivePlaces(groups);
    }
    auto it = drivePlaces.find(deviceId);
    if (it == drivePlaces.end()) {
        // The outputs are left untouched here.
        return placesEnd;
    }
    *group = it->second.group;
    *span = it->second.span;
    *row = it->second.row;
    return 0;
}

void SnapShotRaidManager::indexVdGroups(List<DiskGroup*>* groups) {
    vdGroups.clear();
    vdGroupsOf = config;
    vdGroupsEnd = 0;
    for (u32 g = 0; g < groups->size(); ++g) {
        ArrayList<Array*>* arrays = nullptr;
        DiskGroup* group = groups->get(g);
        // A null group ends this walk, where indexDrivePlaces would skip it. Entries stored before
        // that point remain usable.
        if (group == nullptr) {
            vdGroupsEnd = 255;
            return;
        }
        int status = group->getArrayList(&arrays);
        if (status != 0) {
            vdGroupsEnd = status;
            return;
        }
        for (u32 a = 0; a < arrays->size(); ++a) {
            Array* array = arrays->get(a);
            ArrayList<VirtualDisk*>* vds = nullptr;
            if (array == nullptr) {
                vdGroupsEnd = 255;
                return;
            }
            status = array->getVdList(&vds);
            if (status != 0) {
                vdGroupsEnd = status;
                return;
            }
            for (u32 v = 0; v < vds->size(); ++v) {
                VdId* id = vds->get(v) ? dynamic_cast<VdId*>(vds->get(v)->getId()) : nullptr;
                if (id != nullptr) {
                    // Assignment overwrites, so target 3 seen in groups 0 and 2 ends up in 2. A
                    // virtual drive that appears in several arrays of one group just gets the same
                    // value again.
                    vdGroups[id->getTargetId()] = u8(g); // a later group wins
                }
            }
        }
    }
}

int SnapShotRaidManager::findVdGroup(u16 targetId, u8* group) {
    List<DiskGroup*>* groups = nullptr;
    int status = getDiskGroupList(&groups);
    if (status != 0 || groups == nullptr) {
        return status;
    }
    if (vdGroupsOf != config || config == nullptr) {
        indexVdGroups(groups);
    }
    auto it = vdGroups.find(targetId);
    // A target in no group leaves *group as the caller set it and still returns vdGroupsEnd, which
    // is 0 after a full walk. Callers should therefore preset *group to recognise that case.
    if (it != vdGroups.end()) {
        *group = it->second;
    }
    return vdGroupsEnd;
}

int SnapShotRaidManager::getVd(VdId* id, VirtualDisk** out) {
    if (id == nullptr) {
        return -1;
    }
    List<VirtualDisk*>* vds = config ? config->getVdList() : nullptr;
    for (u32 i = 0; vds && i < vds->size(); ++i) {
        VdId* own = vds->get(i) ? dynamic_cast<VdId*>(vds->get(i)->getId()) : nullptr;
        // An entry without a VdId stops the search instead of being skipped, and the data source
        // is then asked.
        if (own == nullptr) {
            break;
        }
        if (own->getLdRef() == id->getLdRef()) {
            *out = vds->get(i);
            // *out is already set at this point, so a failing status can come with a valid
            // pointer.
            return rmData->fillVdSeqNum(id, vds->get(i), 1);
        }
    }
    VirtualDisk* made = nullptr;
    if (rmData->getVd(id, &made) != 0) {
        return -1;
    }
    // The size before and after shows whether the add took effect. If it did not, nothing would
    // own the object, so it is deleted at once instead of being handed out.
    u32 before = readVds.size();
    readVds.add(made);
    if (readVds.size() == before) {
        delete made;
        return -1;
    }
    *out = made;
    return 0;
}

// The data source has already filled *out when this body runs, because the read is an argument of
// the call. A list without an error is registered in readLists, so repeated queries without a
// snapshot pile up lists until the next drop.
int SnapShotRaidManager::keepList(int status, List<PhysicalDevice*>** out) {
    if (status != 0 || *out == nullptr) {
        return status;
    }
    u32 before = readLists.size();
    readLists.add(*out);
    if (readLists.size() == before) {
        delete *out;
        *out = nullptr;
        return -1;
    }
    return 0;
}

int SnapShotRaidManager::getVdList(List<VirtualDisk*>** out) {
    return snapshotList(config, &RmCfg::getVdList, out);
}

int SnapShotRaidManager::getArrayList(List<Array*>** out) {
    return snapshotList(config, &RmCfg::getArrayList, out);
}

int SnapShotRaidManager::getSpareList(List<Spare*>** out) {
    return snapshotList(config, &RmCfg::getSpareList, out);
}

int SnapShotRaidManager::getPdList(List<PhysicalDevice*>** out) {
    if (config == nullptr) {
        return rmData->readAllPds(out);
    }
    *out = allPds;
    return 0;
}

// With or without a snapshot the list belongs to the manager: the caller must neither delete it
// nor use it after the next refresh.
int SnapShotRaidManager::getUnconfiguredPdList(List<PhysicalDevice*>** out) {
    if (config == nullptr) {
        return keepList(rmData->getUnusedPdList(out), out);
    }
    *out = unconfiguredPds;
    return 0;
}

// The list may be null although the status is 0, since refresh accepts a failed read of the system
// drives.
int SnapShotRaidManager::getSystemPdList(List<PhysicalDevice*>** out) {
    if (config == nullptr) {
        return keepList(rmData->getJbodPdList(out), out);
    }
    *out = systemPds;
    return 0;
}

i32 SnapShotRaidManager::getForeignConfigCount() {
    // An answer of -1 is not kept, so the next call asks the data source again.
    if (foreignCount == -1) {
        foreignCount = rmData->getForeignCfgCount();
    }
    return foreignCount;
}

int SnapShotRaidManager::checkForeignIndex(u8 index) {
    Adapter* current = nullptr;
    int status = getAdapter(&current);
    if (status != 0) {
        return status;
    }
    u8 enhanced = 0;
    status = current->isEnhancedForeignImportSupported(&enhanced);
    if (status != 0) {
        return status;
    }
    // Without enhanced import, index 254 passes and 255 gives -1. With it, 255 passes as well.
    return !enhanced && index >= 255 ? -1 : 0;
}

int SnapShotRaidManager::getForeignConfig(RmCfg** out, u8 index, u8 preview) {
    // Other preview values reach the data source without an index check.
    if (preview == 1) {
        int status = checkForeignIndex(index);
        if (status != 0) {
            return status;
        }
    }
    return rmData->getForeignCfg(out, index, preview);
}

int SnapShotRaidManager::importForeignConfig(u8 index) {
    int status = checkForeignIndex(index);
    return status != 0 ? status : rmData->importForeignCfg(index);
}

int SnapShotRaidManager::isUnconfiguredGood(PhysicalDevice* pd, u8* out) {
    return pd ? pd->isUnconfiguredGood(out) : -1;
}

u8 SnapShotRaidManager::canMixDrives(PhysicalDevice* first, PhysicalDevice* second) {
    return mixTable.isMixAllowed(DriveMixTable::driveClass(first), DriveMixTable::driveClass(second));
}

u8 SnapShotRaidManager::canMixWithAll(PhysicalDevice* pd, List<PhysicalDevice*>* list) {
    for (u32 i = 0; list && i < list->size(); ++i) {
        PhysicalDevice* other = list->get(i);
        // Starts at 1, so a drive counts as available only once the read has written 0.
        u8 unavailable = 1;
        if (other == nullptr || other->isInfoUnavailable(&unavailable) != 0 || unavailable) {
            continue;
        }
        if (!canMixDrives(pd, other)) {
            return 0;
        }
    }
    // A null or empty list gives 1, as does one whose drives are all unavailable: nothing in it
    // contradicts the mix.
    return 1;
}

int SnapShotRaidManager::takeFwErrorCode() {
    u32 word = getAndClearExitStatus();
    // Only the low byte is passed on: a set word ending in 0x32 gives 50.
    return isExitStatusSet(word) ? int(word & 0xFF) : 0;
}

int SnapShotRaidManager::buildConfig(void* configBuffer) {
    RmCfg* built = nullptr;
    int status = rmData->buildConfig(configBuffer, &built);
    if (status != 0) {
        return status;
    }
    if (config != nullptr) {
        // The old configuration is parked, not deleted, because allPds holds drives taken from its
        // arrays. A failed build returns above and leaves config as it was.
        u32 before = replacedConfigs.size();
        replacedConfigs.add(config);
        if (replacedConfigs.size() == before) {
            delete config;
        }
    }
    config = built;
    forgetIndexes();
    return 0;
}

// Each entry of the .def file becomes a method that passes its arguments to the rmData method of
// the same name. The header expands the same entries into declarations, so one new entry yields
// both. params and args bring their own parentheses.
#define RM_FORWARD(R, name, params, args)                                                                    \
    R SnapShotRaidManager::name params {                                                                     \
        return rmData->name args;                                                                            \
    }
#include "raid/RaidManagerForwards.def"
#undef RM_FORWARD
