// -LDRecon: starts, suspends, resumes or shows the reconstruction of one logical drive.
#include "CpMgmt/CmdPro/vds/LdReconstructCp.h"

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/vds/LdReconstructParser.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/LdInfo.h"
#include "wire/blocks/LdReconstruction.h"

namespace {

const u32 kVdPdListRoom = 32;

// Accepts a null drive. Without a drive or an id of the expected type it returns 0xFFFF, so the
// progress line can still be printed.
int ldRefOf(VirtualDisk* vd) {
    VdIdZed* id = vd ? dynamic_cast<VdIdZed*>(vd->getId()) : nullptr;
    return id ? int(id->getLdRef()) : 0xFFFF;
}

} // namespace

int LdReconstructCp::waitForSpinUp(CpController* unit, ArrayList<ArrayList<PhysicalDevice*>*>* spans) {
    RaidManager* manager = requireRaidManager(unit);
    if (manager == nullptr) {
        return -1;
    }
    // The leading :: is required: inside the class the plain name finds this member, which takes a
    // controller unit and not a manager.
    const int status = ::waitForSpinUp(manager, spans);
    // A wait that ran out of busy answers ends the command with -1.
    return status == kFwStatusSpinUpBusy || status == kFwStatusSpinUpWait ? -1 : status;
}

// Every named drive is resolved and checked before the reconstruction is started, so a refusal at
// any of them leaves the virtual drive as it was. Drives to be added must also be spun up first.
int LdReconstructCp::start(CpController* unit, RaidManager* manager, VirtualDisk* vd,
                           LdReconstructParsedObject* po, int number) {
    const u16 action = po->getDriveAction();
    const bool adding = action == TOKEN_ADD;
    ArrayList<PhysicalDevice*> drives(4);
    ArrayList<EnclSlotId*>* named = po->getPdList();
    // Only adding and removing read the named drives. For any other action the loop does not run,
    // and the empty list goes with the no-drives mode below.
    for (u32 i = 0; (adding || action == TOKEN_RMV) && named != nullptr && i < named->size(); ++i) {
        // Kept in a local variable because the resolver gets its address and may replace the
        // value. The slot lookup below has to use the resolved id, not the typed one.
        u16 enclosure = named->get(i)->getEnclId();
        int status = resolveEnclosureId(unit, &enclosure);
        if (status != 0) {
            return status;
        }
        EnclSlotId place(enclosure, named->get(i)->getSlot());
        PhysicalDevice* pd = manager->getPdBySlot(&place);
        if (pd == nullptr) {
            printMessage(MSG_OPERATION_FAILED, number, "LD reconstruction");
            return -1;
        }
        if (adding) {
            ArrayList<PhysicalDevice*> members(kVdPdListRoom);
            manager->getVdPds(&members, u8(vdTargetId(vd)));
            u16 ownSize = 0;
            u16 newSize = 0;
            // A drive group without drives offers no block size to compare with.
            if (members.size() > 0 && members.get(0) != nullptr) {
                // The first member stands for the whole group in this comparison. Force does not
                // lift a mismatch, unlike the security check below.
                members.get(0)->getSectorSize(&ownSize);
                pd->getSectorSize(&newSize);
                if (ownSize != newSize) {
                    printMessage(MSG_TEXT, "Reconstruction operation failed due to sector size mismatch.");
                    return -1;
                }
            }
            u8 vdSecured = 0;
            u16 pdSecured = 0;
            vd->getLdParam10(&vdSecured);
            pd->isSecured(&pdSecured);
            // A secured drive may join an unsecured group only with force: group 0, drive 1 and no
            // force is refused. With group 1, or with an unsecured drive, this test passes.
            if (vdSecured != 1 && pdSecured == 1 && !po->force) {
                printMessage(MSG_DG_SECURED_FDE, number);
                return -1;
            }
        }
        drives.add(pd);
    }
    const u8 mode = adding ? kReconAddDrives : action == TOKEN_RMV ? kReconRemoveDrives : kReconNoDrives;
    if (adding) {
        // The added drives form a single span that points at the local list, so the list must
        // outlive the wait. Removing drives or changing only the RAID level does not wait.
        ArrayList<ArrayList<PhysicalDevice*>*> spans(1);
        spans.add(&drives);
        const int status = waitForSpinUp(unit, &spans);
        if (status != 0) {
            return status;
        }
    }
    const int status = vd->startReconstruction(po->getRaidLevel(), mode, &drives, 0);
    printMessage(status != 0 ? MSG_LD_RECON_START_FAILED : MSG_LD_RECON_STARTED);
    return status;
}

// The target must be in the configuration and its object readable before the operation is looked
// at, so showing progress and starting share the same refusals.
int LdReconstructCp::process(CpController* unit, ParsedObject* parsed) {
    const int number = unitControllerNumber(unit);
    LdReconstructParsedObject* po = parsedAs<LdReconstructParsedObject>(parsed, unit, "LdRecnPoPtr");
    if (po == nullptr) {
        return -1;
    }
    const u16 operation = po->getOperation();
    if (operation == TOKEN_PROGDSPLY) {
        return 0;
    }
    const int adapter = po->getAdapter();
    RaidManager* manager = unitRaidManager(unit);
    if (manager == nullptr) {
        printMessage(MSG_NO_RAID_MANAGER, adapter);
        return -1;
    }
    u8 vdCount = 0;
    if (manager->getVdCount(&vdCount) != 0) {
        printMessage(MSG_VD_COUNT_FAILED, adapter);
        return -1;
    }
    // This only prints. The configuration check of the requested drive below decides whether the
    // command ends.
    if (vdCount == 0) {
        printMessage(MSG_NO_VD_CONFIGURED, adapter);
    }
    const u8 ld = po->getLd();
    if (!manager->isVdInConfig(ld, 0)) {
        printMessage(MSG_VD_NOT_FOUND, number, int(ld));
        return -1;
    }
    VdIdZed id(0, ld, 0xFFFF);
    VirtualDisk* vd = nullptr;
    if (manager->getVd(&id, &vd) != 0 || vd == nullptr) {
        printMessage(MSG_GET_FAILED, "VD object");
        return -1;
    }
    if (operation == TOKEN_SHOWPROG) {
        LdProgressBlock progress{};
        const int status = vd->getProgress(&progress);
        // Only a failed read gives a status other than 0. A drive that is not reconstructing gets
        // its own message and still counts as a successful query.
        if (status != 0) {
            printMessage(MSG_LD_PROGRESS_FAILED, int(ld));
        } else if (progress.active & LD_ACTIVE_RECON) {
            // Dividing the elapsed value by 60 and converting it to int drops the remainder, so
            // 150 is shown as 2.
            printMessage(MSG_LD_RECON_PROGRESS, int(ld), ldRefOf(vd), progressPercent(progress.reconProgress),
                         int(progress.reconElapsed / 60));
        } else {
            printMessage(MSG_LD_RECON_NOT_RUNNING, int(ld));
        }
        return status;
    }
    if (operation == TOKEN_START) {
        return start(unit, manager, vd, po, number);
    }
    return vdCount == 0 ? -1 : 0;
}

LEGACY_CP_REGISTRATION(LdReconstructCp, TOKEN_LDRECON);
