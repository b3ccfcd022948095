// Removing configuration and taking it from elsewhere: virtual-drive delete, configuration clear, foreign
// import and clear, the foreign drives outside every foreign array, and the association-list rewrite.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ctrl/Controller.h"
#include "ctrl/DcmdZedDpParams.h"
#include "ctrl/ExpLd.h"
#include "wire/FwOpcodes.h"
#include "fwdata/FwRead.h"
#include "fwdata/config/RmDataZed.h"
#include "fwdata/ZedData.h"
#include "wire/blocks/DeviceLists.h"
#include "raid/Array.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElement.h"
#include "raid/RmCfg.h"

namespace {

// Sends short configuration commands to the controller and reports a refused change hook as -2.
// Delete and clear call the hook before their command and send the command whatever it answered,
// while import calls it only after the command succeeded. In each case a command failure takes
// precedence over the hook's -2. The foreign-drive search sends no change: it compares the kept
// drive list with a freshly read foreign configuration. The association rewrite reads the whole
// list, edits it and writes it back.
int sendNoData(Controller* controller, u32 opcode, u32 mbox0, u32 mbox1 = 0) {
    DcmdZedDpParams params(opcode, mbox0, mbox1, 0, nullptr, 0);
    return controller->sendCommand(&params);
}

// The change hook of the controller: 0 when it agreed, else -2.
int notifyHook(Controller* controller, u16 reference, u32 mode) {
    ExpLd* hook = ExpLd::getInstance(0);
    return hook->notifyLdChange(controller, reference, mode) == 0 ? 0 : -2;
}

// An array that is null or can't give its drive list counts as not holding the drive, and a drive
// whose id can't be read is passed over.
bool arrayHoldsDevice(Array* array, u16 deviceId) {
    ArrayList<PhysicalDevice*>* pds = nullptr;
    if (array == nullptr || array->getPdList(&pds) != 0 || pds == nullptr) {
        return false;
    }
    for (u32 i = 0; i < pds->size(); ++i) {
        u16 id = 0;
        if (pds->get(i) && pds->get(i)->getDeviceId(&id) == 0 && id == deviceId) {
            return true;
        }
    }
    return false;
}

bool cfgHoldsDevice(RmCfg* cfg, u16 deviceId) {
    List<Array*>* arrays = cfg->getArrayList();
    for (u32 i = 0; arrays && i < arrays->size(); ++i) {
        if (arrayHoldsDevice(arrays->get(i), deviceId)) {
            return true;
        }
    }
    return false;
}

} // namespace

// Finds the drive's entry in the firmware list first, because the command needs the current
// sequence number and the caller's id supplies only the target id. An id that is not listed gives
// -1 and nothing is sent.
int RmDataZed::deleteVd(VdId* id, u8 skipOsNotify, u8 option) {
    if (id == nullptr) {
        return -1;
    }
    const u16 ref = id->getLdRef();
    VdListBlock* list = nullptr;
    int status = zedData->readVdList(&list);
    if (status != 0) {
        return status;
    }
    const VdListEntry* entry = nullptr;
    for (u32 i = 0; i < list->count && i < kMaxVds && entry == nullptr; ++i) {
        if (list->entries[i].targetId == ref) {
            entry = &list->entries[i];
        }
    }
    if (entry == nullptr) {
        return -1;
    }
    // Packs the reference as the command takes it: target id in the low byte, reserved1 above it,
    // sequence number in the upper half. Target 5 with reserved1 0 and sequence number 3 gives
    // 0x00030005.
    const u32 ldRef = u32(entry->targetId) | u32(entry->reserved1) << 8 | u32(entry->seqNum) << 16;
    const int hook = skipOsNotify ? 0 : notifyHook(controller, u16(ldRef), EXPLD_DELETE);
    status = sendNoData(controller, kOpLdDelete, ldRef, option);
    return status != 0 ? status : hook;
}

int RmDataZed::clearConfig(u8 force) {
    void* assoc = nullptr;
    // A failed read counts as no association; assoc is then not looked into.
    const bool associated = getSscAssociation(&assoc, 0) == 0 && readU32(static_cast<u8*>(assoc), 4) != 0;
    delete[] static_cast<u8*>(assoc);
    // Without force, existing associations skip the hook, but the clear command still goes out,
    // with 0 in its mailbox.
    const int hook = (force || !associated) ? notifyHook(controller, 0, EXPLD_CLEAR) : 0;
    const int status = sendNoData(controller, kOpConfigClear, force ? 1 : 0);
    return status == 0 ? hook : status;
}

int RmDataZed::importForeignCfg(u8 index) {
    int status = sendNoData(controller, kOpForeignConfigImport, index);
    if (status != 0) {
        return status;
    }
    return notifyHook(controller, 0, EXPLD_ADD);
}

// The index must lie below the current count: with one foreign configuration only index 0 passes.
int RmDataZed::clearForeignConfig(u8 index) {
    const int count = getForeignCfgCount();
    if (count < 0 || index >= count) {
        return -1;
    }
    return sendNoData(controller, kOpForeignConfigClear, index);
}

int RmDataZed::getForeignPds(List<PhysicalDevice*>* out) {
    if (out == nullptr || ensurePdList() != 0) {
        return -1;
    }
    RmCfg* foreign = nullptr;
    int status = getForeignCfg(&foreign, 0xFF, 1);
    if (status != 0) {
        return status;
    }
    if (foreign == nullptr) {
        return 0;
    }
    for (u32 i = 0; i < pdList->size(); ++i) {
        PhysicalDevice* pd = pdList->get(i);
        u16 deviceId = 0;
        // Takes a drive only if both foreign tests hold, its id is readable and no foreign array
        // lists it.
        if (pd && pd->isForeignFlag() && pd->isForeignWithoutOp13() && pd->getDeviceId(&deviceId) == 0 &&
            !cfgHoldsDevice(foreign, deviceId)) {
            out->add(pd);
        }
    }
    // Only the configuration read here is freed; the drives put in out are the same objects pdList
    // holds.
    delete foreign;
    return 0;
}

int RmDataZed::setLdAssoc(u8 targetId, u8 add) {
    void* read = nullptr;
    int status = getSscAssociation(&read, 0);
    if (status != 0) {
        return status;
    }
    u8* old = static_cast<u8*>(read);
    const bool present = targetIdListHolds(old, targetId);
    std::vector<u8> ids = targetIdListIds(old);
    delete[] old;
    // Adding an id already listed or removing one that is absent is a success without a write.
    if (present == (add != 0)) {
        return 0;
    }
    if (add) {
        ids.push_back(targetId);
    } else {
        ids.erase(std::remove(ids.begin(), ids.end(), targetId), ids.end());
    }
    std::vector<u32> record = associationRecord(ids);
    // The first word of the record is passed as the length of the data.
    DcmdZedDpParams params(kOpLdAssocListWrite, 0xFF, 0, 0, record.data(), record[0]);
    return controller->sendCommand(&params);
}
