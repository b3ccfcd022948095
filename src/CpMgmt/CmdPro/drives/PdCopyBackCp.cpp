// -PDCpyBk: starts, stops, suspends or resumes a copyback, or shows its progress.
#include "CpMgmt/CmdPro/drives/PdCopyBackCp.h"

#include <cstdio>

#include "CpMgmt/CmdPro/drives/PdStateCp.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TextUtil.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "core/IdList.h"
#include "core/Selectors.h"
#include "core/Messages.h"
#include "wire/blocks/PdProgressBlock.h"
#include "parsers/drives/PdCopyBackParser.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

// Checks a copyback request from the outside in before it acts: the number of listed drives, the
// manager and adapter, the controller's support for suspend and resume, and then the drives
// themselves. Suspend and resume share hold, which takes its texts and drive calls from a
// HoldTexts table. Stop and show-progress need only the first drive, while start goes on past the
// switch to look up a second one and compare sector sizes.
const size_t kResultTextSize = 100;
const u32 kProgressScale = 65535;

// The texts of suspend or resume: the failed query, the refusal, the failed and the done command.
struct HoldTexts {
    const char* queryFailed;
    const char* refused;
    const char* failed;
    const char* done;
    // The member pointers let hold serve both verbs: allowed is asked first, and command is sent
    // only after the answer 1.
    int (PhysicalDevice::*allowed)(u8*);
    int (PhysicalDevice::*command)();
};

const HoldTexts kSuspend = {"Failed to get copyback suspend allowed. pdid = ",
                            "PD Copy Back Suspend Operation is not allowed. PDID=",
                            "Suspend Copy Back Operation Failed. PdId = ",
                            "Suspend Copy Back Operation Successfull. PdId = ",
                            &PhysicalDevice::isSuspendCopybackAllowed, &PhysicalDevice::suspendCopyback};
const HoldTexts kResume = {"Failed to get copyback resume allowed. pdid = ",
                           "PD Copy Back Resume Operation is not allowed. PDID=",
                           "Resume Copy Back Operation Failed. PdId = ",
                           "Resume Copy Back Operation Successfull. PdId = ",
                           &PhysicalDevice::isResumeCopybackAllowed, &PhysicalDevice::resumeCopyback};

// The listed drive: null after its message (the status, or -1, in *status).
PhysicalDevice* findListed(CpController* unit, RaidManager* manager, int adapter, PdIdListObject* item,
                           int* status) {
    // findListedDrive overwrites the enclosure id with the resolved one, so it gets a local copy
    // and the list entry stays as parsed.
    u16 enclosure = item->getEnclId();
    PhysicalDevice* pd = nullptr;
    *status = findListedDrive(unit, manager, adapter, &enclosure, item->getSlot(), &pd);
    return *status == 0 ? pd : nullptr;
}

// Suspend and resume tell their outcome as text and give 0; a drive that was not suspended or resumed is
// noted as a refused change with its status.
int hold(PhysicalDevice* pd, const HoldTexts& texts) {
    // If getDeviceId writes nothing, the texts show this start value as 65535.
    u16 deviceId = 0xFFFF;
    pd->getDeviceId(&deviceId);
    char text[kResultTextSize];
    u8 allowed = 0;
    int status = (pd->*texts.allowed)(&allowed);
    if (status != 0) {
        snprintf(text, sizeof text, "%s %d retCode = 0x%X", texts.queryFailed, deviceId, status);
    } else if (allowed != 1) {
        snprintf(text, sizeof text, "%s %d", texts.refused, deviceId);
    } else {
        status = (pd->*texts.command)();
        if (status != 0) {
            snprintf(text, sizeof text, "%s %d retCode = 0x%X", texts.failed, deviceId, status);
        } else {
            snprintf(text, sizeof text, "%s %d", texts.done, deviceId);
        }
    }
    printMessage(MSG_TEXT, text);
    // Both conditions are needed: a plain refusal arrives with status 0 and is seen only through
    // allowed, while a failed command arrives with allowed at 1 and is seen only through status.
    if (status != 0 || allowed != 1) {
        noteRefusedChange(status);
    }
    return 0;
}

int showProgress(PhysicalDevice* pd, PdIdListObject* item) {
    PdProgressBlock progress{};
    int status = pd->getProgress(&progress);
    if (status != 0) {
        return status;
    }
    // The active bit is tested before the suspended one, so a drive is reported as suspended only
    // when both bits are set.
    if ((progress.active & 0xFF & kPdOpCopyback) == 0) {
        printMessage(MSG_NOT_IN_COPYBACK);
    } else if ((progress.suspended & 0xFF & kPdOpCopyback) != 0) {
        printMessage(MSG_TEXT, "PD-Copyback is in Suspend Stage\n");
    } else {
        u16 enclosure = kNoEnclosure;
        pd->getEnclDeviceId(&enclosure);
        // The copyback's figures come from the rebuild fields of the block. The percentage is cut
        // down to a whole number: 32768 * 100 / 65535 gives 50, and 65534 still gives 99, so 100
        // appears only at the full scale of 65535.
        printMessage(MSG_COPYBACK_PROGRESS, u16ToText(enclosure), int(item->getSlot()),
                     int(u32(progress.rebuildProgress) * 100 / kProgressScale), int(progress.rebuildElapsed / 60));
    }
    return 0;
}

} // namespace

int PdCopyBackCp::process(CpController* unit, ParsedObject* parsed) {
    PdCopyBackParsedObject* po = parsedAs<PdCopyBackParsedObject>(parsed, unit, "PdCopyBackParsedObject *");
    if (po == nullptr) {
        return -1;
    }
    const u16 action = po->getAction();
    ArrayList<PdIdListObject*>* drives = po->getDrives();
    // Start needs two drives, the one the command is sent to and the one passed to it; the other
    // actions need exactly one. The size test also guards the get(0) and get(1) calls further
    // down.
    const u32 needed = action == TOKEN_START ? 2 : 1;
    if (drives->size() != needed) {
        printMessage(MSG_INVALID_PDS);
        return -1;
    }
    // The display action returns only after the list size was checked, so a wrong number of drives
    // fails for it too.
    if (action == TOKEN_PROGDSPLY) {
        return 0;
    }
    const int adapter = po->getAdapter();
    RaidManager* manager = requireRaidManager(unit);
    if (manager == nullptr) {
        return -1;
    }
    Adapter* adapterData = nullptr;
    if (manager->getAdapter(&adapterData) != 0 || adapterData == nullptr) {
        printMessage(MSG_ADAPTER_NOT_REACHED, int(unitControllerNumber(unit)));
        return -1;
    }
    // The controller is asked before the drive look-up, so an unsupported controller ends the
    // command without a per-drive message.
    if (action == TOKEN_SUSPEND || action == TOKEN_RESUME) {
        u8 supported = 0;
        int status = adapterData->isSuspendResumeBgOpsSupported(&supported);
        if (status != 0) {
            return status;
        }
        if (supported != 1) {
            printMessage(MSG_TEXT, "FW Not Allowed Suspend-Resume on BG Operations.\n");
            return -1;
        }
    }
    int status = 0;
    PhysicalDevice* first = findListed(unit, manager, adapter, drives->get(0), &status);
    if (first == nullptr) {
        return status;
    }
    // Start alone leaves the switch by break, because it still needs the second drive. An action
    // without a case returns 0 here, after the first drive was looked up but with no command sent.
    switch (action) {
    case TOKEN_STOP:
        status = first->stopCopyback();
        // Whatever the reason for a failed stop, the user reads that the drive is not in copyback;
        // the actual status survives only in the return value.
        printMessage(status != 0 ? MSG_NOT_IN_COPYBACK : MSG_COPYBACK_STOPPED);
        return status;
    case TOKEN_SUSPEND:
        return hold(first, kSuspend);
    case TOKEN_RESUME:
        return hold(first, kResume);
    case TOKEN_SHOWPROG:
        return showProgress(first, drives->get(0));
    case TOKEN_START:
        break;
    default:
        return 0;
    }
    PhysicalDevice* second = findListed(unit, manager, adapter, drives->get(1), &status);
    if (second == nullptr) {
        return status;
    }
    u16 firstSize = 0;
    u16 secondSize = 0;
    first->getSectorSize(&firstSize);
    second->getSectorSize(&secondSize);
    // Drives of unequal sector size, such as 512 and 4096, are turned away before the firmware
    // gets a start command.
    if (firstSize != secondSize) {
        printMessage(MSG_TEXT, "Cannot perform CopyBack operation on drives with different Sector size");
        return -1;
    }
    status = first->startCopyback(second);
    printMessage(status != 0 ? MSG_COPYBACK_NOT_STARTED : MSG_COPYBACK_STARTED);
    return status;
}

LEGACY_CP_REGISTRATION(PdCopyBackCp, TOKEN_PDCPYBK);
