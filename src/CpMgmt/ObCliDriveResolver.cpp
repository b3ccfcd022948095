// The drives an object path names (/cx/ex/sx, /cx/sx, all forms), in enclosure and slot order.
#include <cstdio>
#include <cstring>

#include "CpMgmt/CpController.h"
#include "CpMgmt/ObCliRootCp.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "wire/blocks/ConfigData.h"
#include "wire/blocks/DeviceLists.h"
#include "core/EnclSlotId.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

const int kNotFound = -1;

int compareDrives(const void* a, const void* b) {
    return compareDrivesByEnclosureSlot(const_cast<PhysicalDevice**>(static_cast<PhysicalDevice* const*>(a)),
                                        const_cast<PhysicalDevice**>(static_cast<PhysicalDevice* const*>(b)));
}

// Slot numbers from the path; one that does not fit a byte addresses no drive.
bool fitsSlot(int slot) {
    return slot >= 0 && slot <= 0xFF;
}

bool fitsEnclosure(int id) {
    return id >= 0 && id <= 0xFFFF;
}

u16 enclosureOf(PhysicalDevice* pd) {
    u16 id = kNoEnclosure;
    return pd->getEnclDeviceId(&id) == 0 ? id : kNoEnclosure;
}

bool hasDevice(PhysicalDevice* pd) {
    u16 id = kNoDevice;
    return pd->getDeviceId(&id) == 0 && id != kNoDevice;
}

bool slotIs(PhysicalDevice* pd, int slot) {
    u8 s = 0;
    return pd->getSlotNumber(&s) == 0 && s == slot;
}

// The controller's enclosure list; the count comes from the firmware and is bounded by the entries.
struct EnclosureList {
    EnclListBlock block;

    u32 count() const { return block.count < kMaxEnclosures ? block.count : kMaxEnclosures; }
    u16 deviceId(u32 i) const { return block.entries[i].enclDeviceId; }
    bool contains(int id) const {
        for (u32 i = 0; i < count(); ++i) {
            if (fitsEnclosure(id) && deviceId(i) == id) {
                return true;
            }
        }
        return false;
    }
};

} // namespace

int compareDrivesByEnclosureSlot(PhysicalDevice** a, PhysicalDevice** b) {
    u16 ea = 0;
    u16 eb = 0;
    if (!a || !b || !*a || !*b || (*a)->getEnclDeviceId(&ea) != 0 || (*b)->getEnclDeviceId(&eb) != 0) {
        return 0;
    }
    if (ea != eb) {
        return ea < eb ? -1 : 1;
    }
    u8 sa = 0;
    u8 sb = 0;
    if ((*a)->getSlotNumber(&sa) != 0 || (*b)->getSlotNumber(&sb) != 0) {
        return 0;
    }
    return int(sa) - int(sb);
}

int ObCliRootCp::resolveDrives(CpController*, CmdObject* command, List<PhysicalDevice*>* drives) {
    List<PhysicalDevice*>* sorted = nullptr;
    if (!raidManager || raidManager->getPdList(&sorted) != 0 || !sorted || sorted->size() == 0 || !drives ||
        !command) {
        setStatus(1, "No drive found!");
        return -1;
    }
    sorted->sort(compareDrives);
    ObjectListView view(command->getObjectList());
    if (isNoEnclosure(view.findOfType(TOKEN_OBJ_ENCLOSURE, 0))) {
        return resolveDrivesWithoutEnclosure(view, sorted, drives);
    }
    return resolveDrivesInEnclosures(view, sorted, drives);
}

int ObCliRootCp::resolveDrivesWithoutEnclosure(ObjectListView& view, List<PhysicalDevice*>* sorted,
                                               List<PhysicalDevice*>* drives) {
    u32 slots = view.countObjects(TOKEN_OBJ_SLOT);
    bool allSlots = isAllObjects(view.findOfType(TOKEN_OBJ_SLOT, 0));
    for (u32 k = 0; k < (allSlots ? 1 : slots); ++k) {
        int slot = getObjectNumber(view.findOfType(TOKEN_OBJ_SLOT, k));
        bool matched = false;
        for (u32 i = 0; i < sorted->size(); ++i) {
            PhysicalDevice* pd = sorted->get(i);
            if (pd && enclosureOf(pd) == kNoEnclosure && hasDevice(pd) &&
                (allSlots || (fitsSlot(slot) && slotIs(pd, slot)))) {
                drives->add(pd);
                matched = true;
            }
        }
        if (!allSlots && !matched) {
            char text[64];
            snprintf(text, sizeof text, "/c%d/s%d", controllerNumber, slot);
            addDriveStatusRow(text, "Drive not found", u32(kNotFound));
        }
    }
    return 0;
}

int ObCliRootCp::resolveDrivesInEnclosures(ObjectListView& view, List<PhysicalDevice*>* sorted,
                                           List<PhysicalDevice*>* drives) {
    u32 enclosures = view.countObjects(TOKEN_OBJ_ENCLOSURE);
    u32 slots = view.countObjects(TOKEN_OBJ_SLOT);
    bool allSlots = isAllObjects(view.findOfType(TOKEN_OBJ_SLOT, 0));
    bool allEnclosures = isAllObjects(view.findOfType(TOKEN_OBJ_ENCLOSURE, 0));

    ArrayList<int> ids(4);
    for (u32 k = 0; k < enclosures; ++k) {
        ids.add(getObjectNumber(view.findOfType(TOKEN_OBJ_ENCLOSURE, k)));
    }
    EnclosureList* listed = new EnclosureList();
    if (!listed) {
        return -1;
    }
    memset(&listed->block, 0, sizeof listed->block);
    int status = raidManager->getEnclList(&listed->block);
    if (status != 0) {
        delete listed;
        setStatus(1, "Failed to get the list of Enclosures.");
        return status;
    }
    if (allEnclosures) {
        ids.remove(0);
        for (u32 i = 0; i < listed->count(); ++i) {
            ids.add(listed->deviceId(i));
        }
    }
    u32 appended = 0;
    for (u32 k = 0; k < ids.size(); ++k) {
        int id = ids.get(k);
        bool found = listed->contains(id);
        char error[256];
        snprintf(error, sizeof error, "Enclosure %d not found", id);
        char text[64];
        if (allSlots) {
            if (!found) {
                snprintf(text, sizeof text, "/c%d/e%d/sALL", controllerNumber, id);
                addDriveStatusRow(text, error, u32(kNotFound));
                continue;
            }
            for (u32 i = 0; i < sorted->size(); ++i) {
                PhysicalDevice* pd = sorted->get(i);
                if (pd && enclosureOf(pd) == id && hasDevice(pd)) {
                    drives->add(pd);
                    ++appended;
                }
            }
            continue;
        }
        for (u32 s = 0; s < slots; ++s) {
            int slot = getObjectNumber(view.findOfType(TOKEN_OBJ_SLOT, s));
            snprintf(text, sizeof text, "/c%d/e%d/s%d", controllerNumber, id, slot);
            if (!found) {
                addDriveStatusRow(text, error, u32(kNotFound));
                continue;
            }
            PhysicalDevice* pd = nullptr;
            if (fitsSlot(slot)) {
                EnclSlotId address{static_cast<u16>(id), static_cast<u8>(slot)};
                pd = raidManager->getPdBySlot(&address);
            }
            if (pd) {
                drives->add(pd);
                ++appended;
            } else {
                addDriveStatusRow(text, "Drive not found", u32(kNotFound));
            }
        }
    }
    delete listed;
    if (appended == 0) {
        setStatus(1, "No drive found!");
        return -1;
    }
    drives->sort(compareDrives);
    return 0;
}
