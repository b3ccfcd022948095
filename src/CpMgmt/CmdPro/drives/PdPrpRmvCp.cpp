// -PdPrpRmv [-UnDo]: spins the listed drives down for removal, or up again.
#include "CpMgmt/CmdPro/drives/PdPrpRmvCp.h"

#include "CpMgmt/CmdPro/drives/PdStateCp.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/drives/PdPrpRmvParsedObject.h"
#include "core/EnclSlotId.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

int PdPrpRmvCp::process(CpController* unit, ParsedObject* parsed) {
    RaidManager* manager = nullptr;
    PdPrpRmvParsedObject* po = parsedWithManager<PdPrpRmvParsedObject>(parsed, unit, "PdPrpRmvParsedObject *", &manager);
    if (po == nullptr) {
        return -1;
    }
    const int number = unitControllerNumber(unit);
    const bool undo = po->getUndo() != 0;
    // Goes into both result messages; it carries its own trailing space, so the normal direction
    // can use an empty text.
    const char* word = undo ? "Undo " : "";
    ArrayList<EnclSlotId*>* drives = po->getPdList();
    // A null list is treated like an empty one: nothing is changed and the result is 0.
    for (u32 i = 0; drives != nullptr && i < drives->size(); ++i) {
        u16 enclId = drives->get(i)->getEnclId();
        int status = resolveEnclosureId(unit, &enclId);
        if (status != 0) {
            return status;
        }
        // Built after the enclosure id was resolved, since that call may rewrite the id.
        EnclSlotId position(enclId, drives->get(i)->getSlot());
        PhysicalDevice* pd = manager->getPdBySlot(&position);
        // An address without a drive ends the command with -1, so the drives listed after it are
        // not touched.
        if (pd == nullptr) {
            printMessage(MSG_OPERATION_FAILED, number, "prepare for removal");
            return -1;
        }
        // Both directions share the loop and its error handling; only this call and the word in
        // the messages differ.
        status = undo ? pd->undoPrepareForRemoval() : pd->prepareForRemoval();
        if (status != 0) {
            printMessage(MSG_PD_REMOVAL_FAILED, number, word);
            return status;
        }
        printMessage(MSG_PD_REMOVAL_DONE, word);
    }
    return 0;
}

LEGACY_CP_REGISTRATION(PdPrpRmvCp, TOKEN_PDPRPRMV);
