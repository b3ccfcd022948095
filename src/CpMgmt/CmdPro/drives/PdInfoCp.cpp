// -pdInfo: the full legacy report of every drive named in the -PhysDrv list.
#include "CpMgmt/CmdPro/drives/PdInfoCp.h"

#include "CpMgmt/CmdPro/drives/DriveLines.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TextUtil.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/drives/PdInfoParsedObject.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

int PdInfoCp::process(CpController* unit, ParsedObject* parsed) {
    PdInfoParsedObject* po = parsedAs<PdInfoParsedObject>(parsed, unit, "PdInfoParsedObject *");
    if (po == nullptr) {
        return -1;
    }
    // The parsed object's adapter: a unit with a controller carries that controller's number.
    int number = unitControllerNumber(unit);
    RaidManager* manager = requireRaidManager(unit);
    if (manager == nullptr) {
        return -1;
    }
    ArrayList<EnclSlotId*>* drives = po->getPdList();
    u32 count = drives ? drives->size() : 0;
    // The status of the first drive that could not be read; the other drives are still reported.
    int result = 0;
    for (u32 i = 0; i < count; ++i) {
        EnclSlotId* item = drives->get(i);
        if (item == nullptr) {
            continue;
        }
        u16 enclId = item->getEnclId();
        u8 slot = item->getSlot();
        int status = resolveEnclosureId(unit, &enclId);
        if (status != 0) {
            return status;
        }
        EnclSlotId position(enclId, slot);
        PhysicalDevice* pd = manager->getPdBySlot(&position);
        if (pd == nullptr) {
            printMessage(MSG_PD_NOT_FOUND, number, u16ToText(enclId), static_cast<int>(slot));
            continue;
        }
        reportDrive(pd, number, &result);
    }
    return result;
}

LEGACY_CP_REGISTRATION(PdInfoCp, TOKEN_PDINFO);
