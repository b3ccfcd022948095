// -PDList: the full report of every drive of the controller, by enclosure and slot.
#include "CpMgmt/CmdPro/drives/PdListCp.h"

#include "CpMgmt/CmdPro/drives/DriveLines.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/drives/PdListParser.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

int PdListCp::process(CpController* unit, ParsedObject* parsed) {
    if (parsedAs<PdListParsedObject>(parsed, unit, "PdListParsedObject *") == nullptr) {
        return -1;
    }
    RaidManager* manager = nullptr;
    int status = requireRefreshedManager(unit, &manager);
    if (status != 0) {
        return status;
    }
    const int number = unitControllerNumber(unit);
    List<PhysicalDevice*>* pds = nullptr;
    status = manager->getPdList(&pds);
    if (status == 0 && pds == nullptr) {
        status = -1;
    }
    if (status != 0) {
        printMessage(MSG_OPERATION_FAILED, number, "get PD list");
        return status;
    }
    pds->sort(comparePdByEnclSlot);
    printMessage(MSG_ADAPTER_TITLE, number);
    // The status of the first drive that could not be read; the other drives are still reported.
    int result = 0;
    for (u32 i = 0; i < pds->size(); ++i) {
        reportDrive(pds->get(i), number, &result);
    }
    return result;
}

LEGACY_CP_REGISTRATION(PdListCp, TOKEN_PDLIST);
