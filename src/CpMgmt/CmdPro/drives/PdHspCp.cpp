// -PDHSP -Set|-Rmv: makes each listed drive a global or dedicated hot spare, or removes its hot-spare role.
#include "CpMgmt/CmdPro/drives/PdHspCp.h"

#include "CpMgmt/CmdPro/drives/ArraySectorCheck.h"
#include "CpMgmt/CmdPro/drives/PdStateCp.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TextUtil.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "fwdata/ConfigView.h"
#include "parsers/drives/PdHspParsedObject.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "core/EnclSlotId.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

// Names the command in the general failure message, which several different causes below share.
const char kOperation[] = "PD hotspare";
const char kSectorMismatch[] = "Failed to assign Ded. HS to one or more arrays due to sector size mismatch . \n";

// The manager's array with that reference; null when none has it.
Array* arrayByRef(RaidManager* manager, u16 arrayRef) {
    List<Array*>* arrays = nullptr;
    // A list that cannot be read gives null too, so checkSpare reports it as kNoSuchArray, just
    // like an unknown reference.
    if (manager->getArrayList(&arrays) != 0 || arrays == nullptr) {
        return nullptr;
    }
    for (u32 i = 0; i < arrays->size(); ++i) {
        u16 ref = 0;
        // The reference counts only after getArrayRef succeeded; otherwise the initial 0 could
        // match a wanted reference of 0.
        if (arrays->get(i) != nullptr && arrays->get(i)->getArrayRef(&ref) == 0 && ref == arrayRef) {
            return arrays->get(i);
        }
    }
    return nullptr;
}

} // namespace

// The configuration is read once, before the loop, so every drive is checked against the same
// picture of it. Each drive must pass all its checks before its role is written.
int PdHspCp::process(CpController* unit, ParsedObject* parsed) {
    RaidManager* manager = nullptr;
    PdHspParsedObject* po = parsedWithManager<PdHspParsedObject>(parsed, unit, "PdHspParsedObject *", &manager);
    if (po == nullptr) {
        return -1;
    }
    const int number = unitControllerNumber(unit);
    // The spare record holds 16 array references.
    if (po->set != 0 && po->dedicated != 0 && po->arrays->size() > kMaxSpareArrays) {
        printMessage(MSG_OPERATION_FAILED, number, kOperation);
        return -1;
    }
    void* buffer = nullptr;
    int status = manager->getRawConfig(&buffer);
    // Status 0 with a null buffer is turned into -1, because the ConfigView below is built on that
    // pointer.
    if (status == 0 && buffer == nullptr) {
        status = -1;
    }
    if (status != 0) {
        printMessage(MSG_OPERATION_FAILED, number, kOperation);
        return status;
    }
    ConfigView config(static_cast<u8*>(buffer));
    for (u32 i = 0; i < po->drives->size(); ++i) {
        u16 enclId = po->drives->get(i)->getEnclId();
        const u8 slot = po->drives->get(i)->getSlot();
        // The id goes in by address and may be rewritten, so the position for the lookup and the
        // texts are made only after this call.
        status = resolveEnclosureId(unit, &enclId);
        if (status != 0) {
            return status;
        }
        EnclSlotId position(enclId, slot);
        PhysicalDevice* pd = manager->getPdBySlot(&position);
        if (pd == nullptr) {
            printMessage(MSG_PD_NOT_FOUND, number, u16ToText(enclId), int(slot));
            return kNoDisk;
        }
        u8 type = 0xFF;
        u16 deviceId = kNoDevice;
        // SCSI type 0 is a direct-access disk; any other type, such as 13 for enclosure services,
        // is refused with the result used for an empty slot. The device id is asked for last, and
        // only of a disk.
        if (pd->getScsiDeviceType(&type) != 0 || type != 0 || pd->getDeviceId(&deviceId) != 0) {
            printMessage(MSG_OPERATION_FAILED, number, kOperation);
            return kNoDisk;
        }
        // A negative index means that no array holds the drive. The test comes before the choice
        // of direction, so it refuses -Rmv as well as -Set.
        if (config.arrayIndexOfDrive(deviceId) >= 0) {
            printMessage(MSG_OPERATION_FAILED, number, kOperation);
            return kConfiguredDrive;
        }
        u16 sequence = 0;
        // A drive whose sequence number cannot be read stops here, before any role is written.
        status = pd->getSeqNum(&sequence);
        if (status != 0) {
            printMessage(MSG_PD_INFO_FAILED, number, u16ToText(enclId), int(slot));
            return status;
        }
        if (po->set != 0) {
            // A new list for each drive; a shared one would pile up the same arrays again with
            // every drive.
            ArrayList<Array*> arrays(4);
            status = checkSpare(unit, manager, config, po, pd, &arrays);
            if (status != 0) {
                return status;
            }
            // The null list is what asks for a global spare; a dedicated one gets the arrays
            // collected by checkSpare.
            status = pd->makeHotSpare(po->dedicated != 0 ? &arrays : nullptr, po->revertible, po->enclAffinity);
        } else {
            status = pd->removeHotSpare();
        }
        // Printed before the status is tested, so that a failed drive also gets its result line.
        printMessage(MSG_HOT_SPARE_RESULT, number, po->set != 0 ? "Set" : "Remove", u16ToText(enclId), int(slot),
                     status == 0 ? "Success" : "Failed");
        if (status != 0) {
            return status;
        }
    }
    return 0;
}

int PdHspCp::checkSpare(CpController* unit, RaidManager* manager, const ConfigView& config, PdHspParsedObject* po,
                        PhysicalDevice* pd, ArrayList<Array*>* arrays) {
    const int number = unitControllerNumber(unit);
    Adapter* adapter = nullptr;
    // Read here so that its failure has its own message; the spare write reads it again.
    u16 revertibleSupported = 0;
    int status = manager->getAdapter(&adapter);
    if (status == 0) {
        status = adapter != nullptr ? adapter->isRevertibleHotSpareSupported(&revertibleSupported) : -1;
    }
    if (status != 0) {
        printMessage(MSG_OPERATION_FAILED, number, kOperation);
        return status;
    }
    // A global spare needs no arrays: the list stays empty and no sector sizes are compared.
    if (po->dedicated == 0) {
        return 0;
    }
    for (u32 j = 0; j < po->arrays->size(); ++j) {
        const u32 position = po->arrays->get(j);
        // Positions count from 0: with 3 arrays, 0 to 2 are looked up, while 3 gives null without
        // reading the record. A valid position is translated through its array reference, since
        // the manager's list is searched by reference and not by position.
        Array* array = position < config.arrayCount() ? arrayByRef(manager, config.array(position)->arrayRef) : nullptr;
        if (array == nullptr) {
            printMessage(MSG_OPERATION_FAILED, number, kOperation);
            return kNoSuchArray;
        }
        // One mismatch refuses the drive for all its arrays. Those already added have no effect,
        // because process returns before the spare is written.
        if (!matchesArraySector(manager, config, position, pd)) {
            printMessage(MSG_TEXT, kSectorMismatch);
            return -1;
        }
        arrays->add(array);
    }
    return 0;
}

LEGACY_CP_REGISTRATION(PdHspCp, TOKEN_PDHSP);
