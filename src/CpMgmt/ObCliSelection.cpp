// The objects an object-syntax path selects: numbered or all drives, virtual drives and drive groups.
#include "CpMgmt/CpController.h"
#include "CpMgmt/ObCliRootCp.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "core/EnclSlotId.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {

bool entryIsAll(ObjectListView* objects, u32 key) {
    return isAllObjects(objects ? objects->findOfType(key, 0) : nullptr);
}

int entryNumber(ObjectListView* objects, u32 key, u32 n) {
    return getObjectNumber(objects ? objects->findOfType(key, n) : nullptr);
}

u32 entryCount(ObjectListView* objects, u32 key) {
    return objects ? objects->countObjects(key) : 0;
}

// The firmware reference of a virtual drive (target id in the low byte); -1 when it has none.
int ldRefOf(VirtualDisk* vd) {
    VdId* id = vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
    return id ? int(id->getLdRef()) : -1;
}

bool deviceIdOf(PhysicalDevice* pd, u16* out) {
    return pd && pd->getDeviceId(out) == 0;
}

// The drive group at an index of the controller's list, or null past its end.
DiskGroup* groupAt(List<DiskGroup*>* groups, int index) {
    if (!groups || index < 0 || u32(index) >= groups->size()) {
        return nullptr;
    }
    return groups->get(u32(index));
}

} // namespace

bool ObCliRootCp::driveAddressOf(KeyValue* slot, KeyValue* enclosure, u16* enclosureId, u8* slotNumber) {
    const int number = getObjectNumber(slot);
    const int id = getObjectNumber(enclosure);
    // A number that does not fit its field addresses no drive; 65535 typed is no enclosure of its own.
    if (!slot || isAllObjects(slot) || number < 0 || number > 0xFF) {
        return false;
    }
    if (isNoEnclosure(enclosure)) {
        *enclosureId = kNoEnclosure;
    } else if (enclosure && !isAllObjects(enclosure) && id >= 0 && id < kNoEnclosure) {
        *enclosureId = static_cast<u16>(id);
    } else {
        return false;
    }
    *slotNumber = static_cast<u8>(number);
    return true;
}

bool ObCliRootCp::isDriveInSelectedDgs(PhysicalDevice* drive, ObjectListView* objects) {
    bool all = entryIsAll(objects, TOKEN_OBJ_DG);
    u16 deviceId = 0;
    List<DiskGroup*>* groups = nullptr;
    if (!raidManager || !deviceIdOf(drive, &deviceId) || raidManager->getDiskGroupList(&groups) != 0 ||
        !groups) {
        return false;
    }
    u32 candidates = all ? groups->size() : entryCount(objects, TOKEN_OBJ_DG);
    for (u32 k = 0; k < candidates; ++k) {
        DiskGroup* group = groupAt(groups, all ? int(k) : entryNumber(objects, TOKEN_OBJ_DG, k));
        if (!group) {
            continue;
        }
        ArrayList<Array*>* arrays = nullptr;
        if (group->getArrayList(&arrays) != 0 || !arrays) {
            return false;
        }
        for (u32 a = 0; a < arrays->size(); ++a) {
            ArrayList<PhysicalDevice*>* pds = nullptr;
            Array* array = arrays->get(a);
            if (!array || array->getPdList(&pds) != 0 || !pds) {
                continue;
            }
            for (u32 p = 0; p < pds->size(); ++p) {
                u16 other = 0;
                if (deviceIdOf(pds->get(p), &other) && other == deviceId) {
                    return true;
                }
            }
        }
    }
    return false;
}

bool ObCliRootCp::isDgSelected(int driveGroup, ObjectListView* objects) {
    u32 count = entryCount(objects, TOKEN_OBJ_DG);
    for (u32 k = 0; k < count; ++k) {
        if (entryNumber(objects, TOKEN_OBJ_DG, k) == driveGroup) {
            return true;
        }
    }
    return false;
}

bool ObCliRootCp::isVdInSelectedDgs(VirtualDisk* vd, ObjectListView* objects) {
    if (entryIsAll(objects, TOKEN_OBJ_DG)) {
        return true;
    }
    List<DiskGroup*>* groups = nullptr;
    if (!raidManager || raidManager->getDiskGroupList(&groups) != 0 || !groups) {
        return false;
    }
    int ref = ldRefOf(vd);
    u32 count = entryCount(objects, TOKEN_OBJ_DG);
    for (u32 k = 0; k < count; ++k) {
        DiskGroup* group = groupAt(groups, entryNumber(objects, TOKEN_OBJ_DG, k));
        if (!group) {
            continue;
        }
        ArrayList<Array*>* arrays = nullptr;
        if (group->getArrayList(&arrays) != 0 || !arrays) {
            return false;
        }
        Array* first = arrays->size() > 0 ? arrays->get(0) : nullptr;
        ArrayList<VirtualDisk*>* vds = nullptr;
        if (!first || first->getVdList(&vds) != 0 || !vds) {
            continue;
        }
        for (u32 v = 0; v < vds->size(); ++v) {
            if (ref >= 0 && ldRefOf(vds->get(v)) == ref) {
                return true;
            }
        }
    }
    return false;
}

bool ObCliRootCp::isVdSelected(VirtualDisk* vd, ObjectListView* objects) {
    int ref = ldRefOf(vd);
    u32 count = entryCount(objects, TOKEN_OBJ_VD);
    for (u32 k = 0; k < count; ++k) {
        if (ref >= 0 && entryNumber(objects, TOKEN_OBJ_VD, k) == ref) {
            return true;
        }
    }
    return false;
}

bool ObCliRootCp::allSelectedVdsExist(ObjectListView* objects) {
    u32 count = entryCount(objects, TOKEN_OBJ_VD);
    if (count == 0 || entryIsAll(objects, TOKEN_OBJ_VD)) {
        return true;
    }
    List<VirtualDisk*>* vds = nullptr;
    if (!raidManager || raidManager->getVdList(&vds) != 0) {
        vds = nullptr;
    }
    for (u32 k = 0; k < count; ++k) {
        int wanted = entryNumber(objects, TOKEN_OBJ_VD, k);
        bool found = false;
        for (u32 v = 0; vds && v < vds->size() && !found; ++v) {
            found = ldRefOf(vds->get(v)) == wanted;
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

bool ObCliRootCp::allSelectedDrivesExist(ObjectListView* objects) {
    List<PhysicalDevice*>* pds = nullptr;
    if (!raidManager || raidManager->getPdList(&pds) != 0) {
        pds = nullptr;
    }
    u32 count = entryCount(objects, TOKEN_OBJ_PD);
    if (count == 0 || entryIsAll(objects, TOKEN_OBJ_PD)) {
        return true;
    }
    for (u32 i = 0; i < count; ++i) {
        u16 enclosure = 0;
        u8 slot = 0;
        if (!raidManager || !driveAddressOf(objects->findOfType(TOKEN_OBJ_PD, i),
                                            objects->findOfType(TOKEN_OBJ_ENCLOSURE, i), &enclosure, &slot)) {
            return false;
        }
        EnclSlotId address{enclosure, slot};
        PhysicalDevice* pd = raidManager->getPdBySlot(&address);
        u16 deviceId = 0;
        bool exists = false;
        if (deviceIdOf(pd, &deviceId)) {
            for (u32 p = 0; pds && p < pds->size() && !exists; ++p) {
                u16 other = 0;
                exists = deviceIdOf(pds->get(p), &other) && other == deviceId;
            }
        }
        if (!exists) {
            return false;
        }
    }
    return true;
}
