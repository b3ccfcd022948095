// -PdReplaceMissing -PhysDrv[E:S] -ArrayA -RowB: puts the first listed drive in the missing row B of array A.
#include "CpMgmt/CmdPro/drives/PdReplaceMissingCp.h"

#include "CpMgmt/CmdPro/drives/ArraySectorCheck.h"
#include "CpMgmt/CmdPro/drives/PdStateCp.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "fwdata/ConfigView.h"
#include "parsers/drives/PdReplaceMissingParsedObject.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

// Fills one missing array row with a drive and refuses, before sending anything, when a
// precondition does not hold. The steps depend on each other: the manager yields the drive and the
// raw configuration, the configuration yields the array record, and the record must show the row
// as empty before the sector size is compared. The replace request goes out last, so a refusal
// leaves the configuration as it was.
const char kSectorMismatch[] = "Cannot perform replace operation with drives having different Sector size . \n";

} // namespace

int PdReplaceMissingCp::process(CpController* unit, ParsedObject* parsed) {
    RaidManager* manager = nullptr;
    PdReplaceMissingParsedObject* po =
        parsedWithManager<PdReplaceMissingParsedObject>(parsed, unit, "PdReplaceMissingParsedObject *", &manager);
    if (po == nullptr) {
        return -1;
    }
    const int number = unitControllerNumber(unit);
    ArrayList<EnclSlotId*>* drives = po->getPdList();
    // An absent or empty drive list ends here with -1 and no message of its own; get(0) below
    // relies on at least one entry.
    if (drives == nullptr || drives->size() == 0) {
        return -1;
    }
    u16 enclId = drives->get(0)->getEnclId();
    PhysicalDevice* pd = nullptr;
    int status = findListedDrive(unit, manager, number, &enclId, drives->get(0)->getSlot(), &pd);
    if (status != 0) {
        return status;
    }
    u32 ref = 0;
    status = pd->getPdRef(&ref);
    if (status != 0) {
        printMessage(MSG_OPERATION_FAILED, number, "get PD info");
        return status;
    }
    void* buffer = nullptr;
    status = manager->getRawConfig(&buffer);
    // A successful read that delivers no buffer is turned into a failure, because the view below
    // is built directly on that pointer.
    if (status == 0 && buffer == nullptr) {
        status = -1;
    }
    if (status != 0) {
        printMessage(MSG_OPERATION_FAILED, number, "read configuration");
        return status;
    }
    ConfigView config(static_cast<u8*>(buffer));
    const u32 array = po->getArray();
    const u32 row = po->getRow();
    // The array number is tested first, so the record lookup on the right runs only for an
    // existing array. Both numbers count from zero: with numDrives 4, rows 0 to 3 pass and row 4
    // is refused.
    if (array >= config.arrayCount() || row >= config.array(array)->numDrives) {
        printMessage(MSG_PD_ROW_OUT_OF_RANGE, number);
        return -1;
    }
    const ArrayRecord* record = config.array(array);
    if (record->drives[row].deviceId != kNoDevice) {
        printMessage(MSG_PD_ROW_NOT_MISSING, number, int(array), int(row));
        return -1;
    }
    // The drive joins this array: its own drives decide.
    if (!matchesArraySector(manager, config, array, pd)) {
        printMessage(MSG_TEXT, kSectorMismatch);
        return -1;
    }
    // The request names the array by the reference stored in its record, not by the index typed on
    // the command line.
    status = pd->replaceMissing(record->arrayRef, u8(row));
    printMessage(status != 0 ? MSG_PD_REPLACE_FAILED : MSG_PD_MISSING_REPLACED, number, int(array), int(row));
    return status;
}

LEGACY_CP_REGISTRATION(PdReplaceMissingCp, TOKEN_PDREPLACEMISSING);
