// The opening and the drive loop that the legacy drive-state commands share.
#include "CpMgmt/CmdPro/drives/PdStateCp.h"

#include "core/Messages.h"
#include "parsers/drives/PdOffLineParsedObject.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

// Sets each listed drive to one firmware state through a step handed to forEachListedDrive. The
// step sends the change, prints the done or the failure message for that drive, and returns the
// status to the loop. Without a parsed object or manager it returns -1 before touching a drive.
int setListedDrivesState(CpController* unit, ParsedObject* parsed, u8 state, u32 doneMessage) {
    RaidManager* manager = nullptr;
    PdOffLineParsedObject* po =
        parsedWithManager<PdOffLineParsedObject>(parsed, unit, "PdOffLineParsedObject *", &manager);
    if (po == nullptr) {
        return -1;
    }
    const int adapter = po->getAdapter();
    auto step = [&](PhysicalDevice* pd, const char* encl, u8 slot) {
        int status = pd->setFirmwareState(state);
        printMessage(status != 0 ? u32(MSG_PD_STATE_CHANGE_FAILED) : doneMessage, adapter, encl, int(slot));
        return status;
    };
    return forEachListedDrive(unit, manager, adapter, po->getPdList(), step);
}
