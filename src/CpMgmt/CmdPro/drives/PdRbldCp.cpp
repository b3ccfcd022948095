// -PDRbld: start, stop, suspend or resume the rebuild of each -PhysDrv drive, or show its progress.
#include "CpMgmt/CmdPro/drives/PdRbldCp.h"

#include <cstdio>

#include "CpMgmt/CmdPro/drives/PdStateCp.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TextUtil.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/drives/PdRbldParser.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "wire/blocks/PdProgressBlock.h"

namespace {

// The texts of one suspend or resume outcome.
struct PauseTexts {
    // Each of the four texts ends in "PDID="; the formats below add a space and the device id, and
    // the two failure texts also get the status in hex.
    const char* queryFailed;
    const char* notAllowed;
    const char* failed;
    const char* done;
};

const PauseTexts kSuspendTexts = {
    "Failed to Get PD Rebuild Suspend Allowed Operation PDID=",
    "PD Rebuild Suspend Operation is not allowed. PDID=", "PD Rebuild Suspend Operation is Failed. PDID=",
    "PD Rebuild Suspend Operation is Successfull. PDID="};
const PauseTexts kResumeTexts = {
    "Failed to Get PD Rebuild Resume Allowed Operation PDID=",
    "PD Rebuild Resume Operation is not allowed. PDID=", "PD Rebuild Resume Operation is Failed. PDID=",
    "PD Rebuild Resume Operation is Successfull. PDID="};

// One suspend or resume line, without a line end; the command goes on after a drive that was not
// suspended or resumed, which is noted as a refused change with its status.
void pauseOrResume(PhysicalDevice* pd, u16 deviceId, bool suspend) {
    const PauseTexts& t = suspend ? kSuspendTexts : kResumeTexts;
    // The longest line fits: 56 characters of query text, 6 for a space and 65535, 13 for the
    // retCode label and 8 hex digits make 83, plus the terminator.
    char line[100];
    u8 allowed = 0;
    // The answer in allowed is looked at only when this query succeeded; the change itself is
    // tried only when the answer is exactly 1.
    int status = suspend ? pd->isSuspendRebuildAllowed(&allowed) : pd->isResumeRebuildAllowed(&allowed);
    if (status != 0) {
        std::snprintf(line, sizeof line, "%s %d retCode = 0x%X", t.queryFailed, int(deviceId),
                      unsigned(status));
    } else if (allowed != 1) {
        std::snprintf(line, sizeof line, "%s %d", t.notAllowed, int(deviceId));
    } else if ((status = suspend ? pd->suspendRebuild() : pd->resumeRebuild()) != 0) {
        std::snprintf(line, sizeof line, "%s %d retCode = 0x%X", t.failed, int(deviceId), unsigned(status));
    } else {
        std::snprintf(line, sizeof line, "%s %d", t.done, int(deviceId));
    }
    printMessage(MSG_TEXT, line);
    // Covers a failed query, a failed change and a plain "not allowed", where the status is still
    // 0. As process returns 0 for suspend and resume, the refusal would otherwise show only in the
    // text.
    if (status != 0 || allowed != 1) {
        noteRefusedChange(status);
    }
}

int showProgress(PhysicalDevice* pd, const char* encl, u8 slot) {
    PdProgressBlock progress;
    int status = pd->getProgress(&progress);
    if (status != 0) {
        return status;
    }
    // Active and suspended hold one bit per operation, so only the rebuild bit is tested and
    // another running operation does not count. The active bit comes first: without it the drive
    // is reported as not rebuilding, whatever the suspended bit says.
    if ((progress.active & kPdOpRebuild) == 0) {
        printMessage(MSG_PD_NOT_REBUILDING, encl, int(slot));
    } else if ((progress.suspended & kPdOpRebuild) != 0) {
        printMessage(MSG_TEXT, "PD-Rebuild is in Suspend Stage\n");
    } else {
        // The elapsed time is divided by 60 and the remainder dropped, so 150 is shown as 2.
        printMessage(MSG_PD_REBUILD_PROGRESS, encl, int(slot),
                     progressPercent(progress.rebuildProgress), int(progress.rebuildElapsed / 60));
    }
    return 0;
}

// Start or stop: the line of the status, which is returned.
int startOrStop(PhysicalDevice* pd, bool start, int adapter, const char* encl, u8 slot) {
    const int status = start ? pd->startRebuild() : pd->stopRebuild();
    switch (status) {
    case 0:
        printMessage(start ? MSG_PD_REBUILD_STARTED : MSG_PD_REBUILD_STOPPED, encl, int(slot));
        break;
    case kFwStatusNoDevice:
        printMessage(MSG_PD_NOT_FOUND, adapter, encl, int(slot));
        break;
    case kFwStatusWrongState:
        // The same status reads differently by direction: a start was refused, or there was no
        // rebuild to stop.
        printMessage(start ? MSG_PD_REBUILD_REFUSED : MSG_PD_NOT_IN_REBUILD, encl, int(slot));
        break;
    case kFwStatusStaleDriveRef:
        printMessage(MSG_INVALID_SEQ_NUM);
        break;
    default:
        // A failure is not reported as a started or stopped rebuild.
        printMessage(MSG_OPERATION_FAILED, adapter, "rebuild");
        break;
    }
    return status;
}

} // namespace

int PdRbldCp::process(CpController* unit, ParsedObject* parsed) {
    PdRebuildParsedObject* po = parsedAs<PdRebuildParsedObject>(parsed, unit, "PdRebuildParsedObject *");
    if (po == nullptr) {
        return -1;
    }
    const u16 operation = po->getOperation();
    // This operation ends with success here, before a manager is asked for or a drive is looked
    // up.
    if (operation == TOKEN_PROGDSPLY) {
        return 0;
    }
    RaidManager* manager = requireRaidManager(unit);
    if (manager == nullptr) {
        return -1;
    }
    Adapter* adapterFacade = nullptr;
    int status = manager->getAdapter(&adapterFacade);
    if (status != 0 || adapterFacade == nullptr) {
        printMessage(MSG_TEXT, "Fail To Get Adapter.");
        // A null adapter with status 0 still has to fail, hence the -1.
        return status != 0 ? status : -1;
    }
    const bool pause = operation == TOKEN_SUSPEND || operation == TOKEN_RESUME;
    // Support is asked once for the whole controller, and only for suspend and resume; start, stop
    // and progress skip this.
    if (pause) {
        u8 supported = 0;
        status = adapterFacade->isSuspendResumeBgOpsSupported(&supported);
        if (status != 0) {
            printMessage(MSG_TEXT, "Fail To Get Adapter allowed  Operations.");
            return status;
        }
        // Lack of support returns 0, so it is the noted refusal that tells it apart from a
        // completed command.
        if (supported != 1) {
            printMessage(MSG_TEXT, "FW not Supported BG Suspend Resume Operations.");
            noteRefusedChange();
            return 0;
        }
    }
    const int adapter = po->getAdapter();
    int result = 0;
    for (u32 i = 0; i < po->drives->size(); ++i) {
        u16 enclId = po->drives->get(i)->getEnclId();
        const u8 slot = po->drives->get(i)->getSlot();
        PhysicalDevice* pd = nullptr;
        // The enclosure id is passed by address, so its text for the messages is made after this
        // call. A drive that cannot be found ends the command even for suspend and resume.
        status = findListedDrive(unit, manager, adapter, &enclId, slot, &pd);
        if (status != 0) {
            return status;
        }
        u16 deviceId = 0xFFFF;
        pd->getDeviceId(&deviceId);
        const char* encl = u16ToText(enclId);
        switch (operation) {
        case TOKEN_SHOWPROG:
            // Each drive overwrites the result: if the first of two fails and the second succeeds,
            // the command returns 0, and the failure does not stop the loop.
            result = showProgress(pd, encl, slot);
            break;
        case TOKEN_SUSPEND:
        case TOKEN_RESUME:
            pauseOrResume(pd, deviceId, operation == TOKEN_SUSPEND);
            break;
        case TOKEN_START:
        case TOKEN_STOP:
            result = startOrStop(pd, operation == TOKEN_START, adapter, encl, slot);
            break;
        default:
            // An unknown operation is noticed at the first drive, before anything is changed; with
            // an empty list this line is not reached and the result is 0.
            printMessage(MSG_OPERATION_FAILED, adapter, "rebuild");
            return -1;
        }
    }
    return pause ? 0 : result;
}

LEGACY_CP_REGISTRATION(PdRbldCp, TOKEN_PDRBLD);
