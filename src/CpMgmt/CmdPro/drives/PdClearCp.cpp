// -PDClear: starts or stops clearing each listed drive, or shows its clear progress.
#include "CpMgmt/CmdPro/drives/PdClearCp.h"

#include "CpMgmt/CmdPro/drives/PdStateCp.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/drives/PdClrParsedObject.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "wire/blocks/PdProgressBlock.h"

namespace {

// The clear progress line of one drive: 0, or the status of the progress read after its message.
int showClearProgress(int adapter, PhysicalDevice* pd, const char* encl, u8 slot) {
    PdProgressBlock progress = {};
    int status = pd->getProgress(&progress);
    if (status != 0) {
        printMessage(MSG_OPERATION_FAILED, adapter, "to get progress on PD");
        return status;
    }
    // A drive that is not clearing is no failure: the 0 lets the list walk go on to the next
    // drive.
    if ((progress.active & kPdOpClear) == 0) {
        printMessage(MSG_PD_NOT_CLEARING, encl, int(slot));
        return 0;
    }
    // The division by 60 drops the remainder, so an elapsed value of 150 is shown as 2.
    printMessage(MSG_PD_CLEAR_PROGRESS, encl, int(slot), progressPercent(progress.clearProgress),
                 int(progress.clearElapsed / 60));
    return 0;
}

} // namespace

// Handles the actions that need no drive first, then applies one step to the listed drives in
// order.
int PdClearCp::process(CpController* unit, ParsedObject* parsed) {
    RaidManager* manager = nullptr;
    PdClrParsedObject* po = parsedWithManager<PdClrParsedObject>(parsed, unit, "PdClrParsedObject *", &manager);
    if (po == nullptr) {
        return -1;
    }
    const u8 action = po->getAction();
    // The display action ends here with success; no drive is looked up.
    if (action == PdClrParsedObject::PROGRESS_DISPLAY) {
        return 0;
    }
    // This bound protects the loop below, which takes whatever is neither SHOW_PROGRESS nor START
    // as a stop. Without it an unknown action value would stop running clears.
    if (action > PdClrParsedObject::SHOW_PROGRESS) {
        return -1;
    }
    const int adapter = unitControllerNumber(unit);
    // A non-zero status ends the walk, and nothing is rolled back: if the second of three drives
    // fails to start, the first keeps clearing and the third is never reached.
    return forEachListedDrive(unit, manager, adapter, po->getPdList(), [&](PhysicalDevice* pd, const char* encl, u8 slot) {
        if (action == PdClrParsedObject::SHOW_PROGRESS) {
            return showClearProgress(adapter, pd, encl, slot);
        }
        const bool start = action == PdClrParsedObject::START;
        const int status = start ? pd->startClear() : pd->stopClear();
        if (status != 0) {
            printMessage(start ? MSG_PD_CLEAR_START_FAILED : MSG_PD_CLEAR_STOP_FAILED, encl, int(slot));
        } else {
            printMessage(start ? MSG_PD_CLEAR_STARTED : MSG_PD_CLEAR_STOPPED, encl, int(slot));
        }
        return status;
    });
}

LEGACY_CP_REGISTRATION(PdClearCp, TOKEN_PDCLEAR);
