// -AdpBootDrive: makes a virtual drive or a JBOD drive the controller's boot drive, clears it.
#include "CpMgmt/CmdPro/controller/AdpBootDriveCp.h"

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TextUtil.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/controller/AdpBootDriveParser.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"
#include "wire/blocks/PdInfo.h"

namespace {

// Shows, sets or clears the controller's boot drive, which may be a virtual drive or a physical
// one in the system state. process obtains the manager, the adapter and the parsed command in that
// order, then hands over to one of three helpers: a get request goes to showBootDrive, a command
// with a drive list to changeBootPd, and the rest to changeBootVd. Both change helpers look the
// drive up first and pass the adapter a flag that is true for set and false for unset.
const u16 kUnknownSeqNum = 0xFFFF;

// Null covers both a missing drive and an id of another type, so callers need a single test.
VdId* vdIdOf(VirtualDisk* vd) {
    return vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
}

} // namespace

int AdpBootDriveCp::showBootDrive(Adapter* adapter, int number) {
    VirtualDisk* vd = nullptr;
    // Both boot drives are read before anything is shown, so a failure of either read gives -1
    // even if the other succeeded.
    if (adapter->getBootVd(&vd) != 0) {
        printMessage(MSG_BOOT_VD_READ_FAILED, number);
        return -1;
    }
    PhysicalDevice* pd = nullptr;
    if (adapter->getBootPd(&pd) != 0) {
        printMessage(MSG_BOOT_PD_READ_FAILED, number);
        return -1;
    }
    VdId* id = vdIdOf(vd);
    // A virtual drive takes precedence; the physical drive is shown when no usable virtual-drive
    // id was found.
    if (id) {
        printMessage(MSG_BOOT_VD, number, int(id->getTargetId()), int(id->getLdRef()));
    } else if (pd) {
        u16 enclId = 0;
        u8 slot = 0;
        pd->getEnclDeviceId(&enclId);
        pd->getSlotNumber(&slot);
        printMessage(MSG_BOOT_PD, number, int(enclId), int(slot));
    } else {
        printMessage(MSG_NO_BOOT_DRIVE, number);
    }
    return 0;
}

int AdpBootDriveCp::changeBootVd(RaidManager* manager, Adapter* adapter, AdpBootDriveParsedObject* po,
                                 int number) {
    // Any action other than TOKEN_UNSET is treated as set, since process has already dealt with
    // TOKEN_GET.
    bool unset = po->getAction() == TOKEN_UNSET;
    u8 ld = po->getLd();
    u8 count = 0;
    if (manager->getVdCount(&count) != 0) {
        printMessage(MSG_VD_COUNT_FAILED, number);
        return -1;
    }
    if (!manager->isVdInConfig(ld, 0)) {
        printMessage(MSG_VD_NOT_FOUND, number, int(ld));
        return -1;
    }
    // The command gives just a number, so it fills both id arguments, and the sequence number is
    // passed as unknown.
    VdIdZed wanted(ld, ld, kUnknownSeqNum);
    VirtualDisk* vd = nullptr;
    int status = manager->getVd(&wanted, &vd);
    VdId* id = vdIdOf(vd);
    // The id is checked before the change because the success message needs its LdRef. A
    // successful lookup without an id returns -1, so the caller does not see 0.
    if (status != 0 || !id) {
        printMessage(MSG_VD_NOT_FOUND, number, int(ld));
        return status != 0 ? status : -1;
    }
    status = adapter->changeBootVd(vd, !unset);
    if (status != 0) {
        printMessage(unset ? MSG_BOOT_VD_UNSET_FAILED : MSG_BOOT_VD_SET_FAILED, number);
        return -1;
    }
    printMessage(unset ? MSG_BOOT_VD_UNSET : MSG_BOOT_VD_SET, int(ld), int(id->getLdRef()), number);
    return 0;
}

int AdpBootDriveCp::changeBootPd(CpController* unit, RaidManager* manager, Adapter* adapter,
                                 AdpBootDriveParsedObject* po, int number) {
    bool unset = po->getAction() == TOKEN_UNSET;
    // Only the first listed drive is used.
    EnclSlotId* given = po->getPdList()->get(0);
    if (!given) {
        return -1;
    }
    u16 enclId = given->getEnclId();
    // The enclosure id is resolved in a local copy, leaving the parsed command unchanged; the
    // position for the lookup is then built from the resolved value. A failure is returned as it
    // is, with no message printed here.
    int status = resolveEnclosureId(unit, &enclId);
    if (status != 0) {
        return status;
    }
    EnclSlotId position(enclId, given->getSlot());
    PhysicalDevice* pd = manager->getPdBySlot(&position);
    int poAdapter = po->getAdapter();
    if (!pd) {
        printMessage(MSG_PD_NOT_FOUND, poAdapter, u16ToText(enclId), int(position.getSlot()));
        return -1;
    }
    u16 state = 0;
    // A state that cannot be read is refused just like a wrong one, and the check applies to unset
    // as well as to set.
    if (pd->getFirmwareState(&state) != 0 || state != PD_STATE_SYSTEM) {
        printMessage(MSG_BOOT_PD_NOT_JBOD, poAdapter, u16ToText(enclId), int(position.getSlot()));
        return -1;
    }
    status = adapter->changeBootPd(pd, !unset);
    if (status != 0) {
        printMessage(unset ? MSG_BOOT_PD_UNSET_FAILED : MSG_BOOT_PD_SET_FAILED, number);
        return -1;
    }
    printMessage(unset ? MSG_BOOT_PD_UNSET : MSG_BOOT_PD_SET, number);
    return 0;
}

int AdpBootDriveCp::process(CpController* unit, ParsedObject* parsed) {
    int number = unitControllerNumber(unit);
    RaidManager* manager = requireRaidManager(unit);
    if (!manager) {
        return -1;
    }
    Adapter* adapter = requireAdapter(unit);
    if (!adapter) {
        return -1;
    }
    AdpBootDriveParsedObject* po = parsedAs<AdpBootDriveParsedObject>(parsed);
    if (!po) {
        printMessage(MSG_OPERATION_FAILED, number, "Adapter Boot drive");
        return -1;
    }
    if (po->getAction() == TOKEN_GET) {
        return showBootDrive(adapter, number);
    }
    ArrayList<EnclSlotId*>* drives = po->getPdList();
    // A non-empty drive list wins over the virtual-drive number, and this test is what lets
    // changeBootPd take element 0 without checking the list.
    if (drives && drives->size() > 0) {
        return changeBootPd(unit, manager, adapter, po, number);
    }
    return changeBootVd(manager, adapter, po, number);
}

LEGACY_CP_REGISTRATION(AdpBootDriveCp, TOKEN_ADPBOOTDRV);
