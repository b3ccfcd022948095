// -SecureErase: starts or stops the pattern erase of listed drives or virtual drives, or shows its progress.
#include "CpMgmt/CmdPro/security/SecureEraseCp.h"

#include "CpMgmt/CmdPro/vds/LdListWalk.h"
#include "CpMgmt/CmdPro/drives/ListedDrives.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "wire/blocks/LdInfo.h"
#include "wire/blocks/PdProgressBlock.h"
#include "wire/blocks/ProgressValue.h"
#include "parsers/security/SecureEraseParser.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {

// A drive the erase leaves as it is, after its refusal: the drive's result is 0, so that the command goes
// on, and the run fails once done.
int refuse() {
    noteRefusedChange();
    return 0;
}

// The firmware's erase mode: Simple (and none) 0, Normal 1, Thorough 2.
u8 eraseModeOf(u16 eraseType) {
    // The parser's value is either a token or 0 for no type given. Other values are passed on cut
    // to their low 8 bits, so 0x0103 would become 3.
    switch (eraseType) {
    case 0:
    case TOKEN_SIMPLE:
        return 0;
    case TOKEN_NORMAL:
        return 1;
    case TOKEN_THOROUGH:
        return 2;
    default:
        return u8(eraseType);
    }
}

// The start is allowed in firmware state 0 only. The initial 0xFFFF matters: if the read leaves
// the variable untouched, the drive is refused instead of being erased on an unknown state.
int startOnDrive(SecureErasePo* po, int adapter, PhysicalDevice* pd, const char* encl, int slot) {
    u16 state = 0xFFFF;
    pd->getFirmwareState(&state);
    if (state != 0) {
        printMessage(MSG_PD_WRONG_STATE_FOR_OP, adapter, encl, slot);
        return refuse();
    }
    const int status = pd->startErase(eraseModeOf(po->getEraseType()), po->getPatternA(), po->getPatternB());
    printMessage(status != 0 ? MSG_PD_ERASE_START_FAILED : MSG_PD_ERASE_STARTED, adapter, encl, slot);
    return status;
}

int stopOnDrive(int adapter, PhysicalDevice* pd, const char* encl, int slot) {
    PdProgressBlock progress = {};
    pd->getProgress(&progress);
    // Having nothing to stop is not a refusal: the drive gets its message and result 0, and the
    // run is not marked as failed.
    if ((progress.active & kPdOpErase) == 0) {
        printMessage(MSG_PD_NOT_ERASING, encl, slot);
        return 0;
    }
    // Asked only once an erase is known to be active, so an idle drive gets the not-erasing
    // message rather than this one.
    if (!pd->isStopEraseAllowed()) {
        printMessage(MSG_PD_ERASE_NOT_STOPPABLE, adapter, encl, slot);
        return refuse();
    }
    const int status = pd->stopErase();
    printMessage(status != 0 ? MSG_PD_ERASE_STOP_FAILED : MSG_PD_ERASE_STOPPED, adapter, encl, slot);
    return status;
}

// Unlike the stop, a failed read is reported as an error here, since the zeroed record would
// otherwise be shown as no erase running.
int showDriveProgress(int adapter, PhysicalDevice* pd, const char* encl, int slot) {
    PdProgressBlock progress = {};
    if (pd->getProgress(&progress) != 0) {
        printMessage(MSG_PD_ERASE_PROGRESS_FAILED, adapter, encl, slot);
        return -1;
    }
    if ((progress.active & kPdOpErase) == 0) {
        printMessage(MSG_PD_NOT_ERASING, encl, slot);
        return 0;
    }
    // The erase reports through the clear fields of the record. Elapsed time is divided by 60 and
    // cut to a whole number, so 150 prints as 2.
    printMessage(MSG_PD_ERASE_PROGRESS, encl, slot, progressPercent(progress.clearProgress),
                 int(progress.clearElapsed / 60));
    return 0;
}

// Here state 0 is the one that refuses, the reverse of the drive check. Starting from 0 means a
// read that leaves the variable untouched also refuses.
int startOnVd(SecureErasePo* po, int adapter, VirtualDisk* vd, int target) {
    u8 state = 0;
    vd->getState(&state);
    if (state == 0) {
        printMessage(MSG_VD_WRONG_STATE_FOR_OP, adapter, target);
        return refuse();
    }
    if (!vd->isStartEraseAllowed()) {
        printMessage(MSG_VD_ERASE_NOT_ALLOWED, adapter, target);
        return refuse();
    }
    // The delete option travels with the start request as 1 or 0; no separate delete is sent from
    // here.
    const int status = vd->startErase(eraseModeOf(po->getEraseType()), po->getDeleteVd() ? 1 : 0,
                                      po->getPatternA(), po->getPatternB());
    printMessage(status != 0 ? MSG_VD_ERASE_START_FAILED : MSG_VD_ERASE_STARTED, adapter, target);
    return status;
}

int stopOnVd(int adapter, VirtualDisk* vd, int target) {
    // A failed read leaves the record zero: not in progress.
    LdProgressBlock progress = {};
    vd->getProgress(&progress);
    if ((progress.active & LD_ACTIVE_ERASE) == 0) {
        printMessage(MSG_VD_NOT_ERASING, target);
        return 0;
    }
    if (!vd->isStopEraseAllowed()) {
        printMessage(MSG_VD_ERASE_NOT_STOPPABLE, adapter, target);
        return refuse();
    }
    const int status = vd->stopErase();
    printMessage(status != 0 ? MSG_VD_ERASE_STOP_FAILED : MSG_VD_ERASE_STOPPED, adapter, target);
    return status;
}

int showVdProgress(int adapter, VirtualDisk* vd, int target) {
    LdProgressBlock progress = {};
    if (vd->getProgress(&progress) != 0) {
        printMessage(MSG_VD_ERASE_PROGRESS_FAILED, adapter, target);
        return -1;
    }
    if ((progress.active & LD_ACTIVE_ERASE) == 0) {
        printMessage(MSG_VD_NOT_ERASING, target);
        return 0;
    }
    // The progress of a virtual drive's erase is read from the cc fields, once the active bits
    // have shown that the running operation is an erase.
    printMessage(MSG_VD_ERASE_PROGRESS, target, int(vd->getLdRef()), progressPercent(progress.ccProgress),
                 int(progress.ccElapsed / 60));
    return 0;
}

} // namespace

// One command serves both kinds of target: a nonzero virtual drive count selects the virtual
// drives, otherwise the physical drive list is walked.
int SecureEraseCp::process(CpController* unit, ParsedObject* parsed) {
    SecureErasePo* po = parsedAs<SecureErasePo>(parsed, unit, "SecureErasePo *");
    if (po == nullptr) {
        return -1;
    }
    // This action ends here with success, before an adapter is required, and touches no drive.
    if (po->getAction() == TOKEN_PROGDSPLY) {
        return 0;
    }
    if (requireAdapter(unit) == nullptr) {
        return -1;
    }
    return po->getLdCount() != 0 ? eraseVds(unit, po) : eraseDrives(unit, po);
}

int SecureEraseCp::eraseDrives(CpController* unit, SecureErasePo* po) {
    const int adapter = po->getAdapter();
    const u16 action = po->getAction();
    // Adapts the three drive functions to the shared walk, which supplies the drive with its
    // enclosure text and slot. An action outside the three returns 0 and does nothing to the
    // drive.
    auto step = [&](PhysicalDevice* pd, const char* encl, u8 slot) {
        switch (action) {
        case TOKEN_START:
            return startOnDrive(po, adapter, pd, encl, slot);
        case TOKEN_STOP:
            return stopOnDrive(adapter, pd, encl, slot);
        case TOKEN_SHOWPROG:
            return showDriveProgress(adapter, pd, encl, slot);
        default:
            return 0;
        }
    };
    return forEachListedDrive(unit, unitRaidManager(unit), adapter, po->getPdList(), step);
}

// Works in two stages: the controller's virtual drives are counted, fetched and sorted, then
// LdListWalk matches them with the command's list. The first nonzero status ends the command, and
// erases already started on earlier drives keep their state.
int SecureEraseCp::eraseVds(CpController* unit, SecureErasePo* po) {
    const int adapter = po->getAdapter();
    RaidManager* manager = unitRaidManager(unit);
    u8 count = 0;
    if (manager->getVdCount(&count) != 0) {
        printMessage(MSG_OPERATION_FAILED, adapter, "LD");
        return -1;
    }
    // A controller without virtual drives is an error, reported before the list is fetched.
    if (count == 0) {
        printMessage(MSG_NO_VD_CONFIGURED, adapter);
        return -1;
    }
    List<VirtualDisk*>* list = nullptr;
    if (manager->getVdList(&list) != 0 || list == nullptr) {
        return -1;
    }
    // Sorted before the walk is built on the list, because the walk goes through it by index.
    manager->sortVdList(list);
    const LdListWalk walk(manager, po, list, count);
    for (u32 i = 0; i < walk.size(); ++i) {
        VirtualDisk* vd = nullptr;
        int lookUpStatus = 0; // a drive that is missing or cannot be had is reported and skipped
        const LdListWalk::Step step =
            walk.lookUp(i, adapter, &vd, &lookUpStatus, po->getAction() != TOKEN_SHOWPROG);
        // Past the end stops the loop even if walk.size() has not been reached; any other result
        // that is not a drive skips just this entry, so vd is used only after kDrive.
        if (step == LdListWalk::kPastEnd) {
            break;
        }
        if (step != LdListWalk::kDrive) {
            continue;
        }
        const int target = vdTargetId(vd);
        int status = 0;
        switch (po->getAction()) {
        case TOKEN_START:
            status = startOnVd(po, adapter, vd, target);
            break;
        case TOKEN_STOP:
            status = stopOnVd(adapter, vd, target);
            break;
        case TOKEN_SHOWPROG:
            status = showVdProgress(adapter, vd, target);
            break;
        default:
            break;
        }
        // Refused drives and drives with no erase running return 0 and do not stop the loop;
        // failed starts, stops and progress reads do.
        if (status != 0) {
            return status;
        }
    }
    return 0;
}

LEGACY_CP_REGISTRATION(SecureEraseCp, TOKEN_SECUREERASE);
