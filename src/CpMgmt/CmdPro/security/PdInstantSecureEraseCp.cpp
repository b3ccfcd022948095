// -PDInstantSecureErase [-Force]: the instant secure erase of each listed drive that allows one.
#include "CpMgmt/CmdPro/security/PdInstantSecureEraseCp.h"

#include "CpMgmt/CmdPro/drives/ListedDrives.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/security/PdReprovisionParser.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

int PdInstantSecureEraseCp::process(CpController* unit, ParsedObject* parsed) {
    PdReprovisionParsedObject* po =
        parsedAs<PdReprovisionParsedObject>(parsed, unit, "PdReprovisionParsedObject *");
    if (po == nullptr) {
        return -1;
    }
    // Answered before the adapter is asked for, so the notice appears whether or not one can be
    // had.
    if (po->getCommandId() == TOKEN_PDREPROVISION) {
        printMessage(MSG_PD_REPROVISION_RETIRED);
        return -1;
    }
    Adapter* adapter = requireAdapter(unit);
    if (adapter == nullptr) {
        return -1;
    }
    const int number = po->getAdapter();
    // Run for each listed drive: 0 lets the walk go on, -1 ends it. Drives erased before a failure
    // stay erased.
    auto step = [&](PhysicalDevice* pd, const char* encl, u8 slot) {
        const InstantErase kind = instantEraseOf(pd, adapter);
        if (kind == InstantErase::kNotAllowed) {
            printMessage(MSG_PD_INSTANT_ERASE_NOT_ALLOWED, number, encl, int(slot));
            // The drive is passed over with result 0 so that the rest are still handled, while the
            // refusal is noted for the exit status.
            noteRefusedChange();
            return 0;
        }
        // Tested after the drive's eligibility. For a list of a refused drive followed by an
        // eligible one, without -Force, the first gets its refusal, the second gets the force
        // message, and the command ends with nothing erased.
        if (po->force != 1) {
            printMessage(MSG_FORCE_TO_LOSE_DATA);
            return -1;
        }
        if (sendInstantErase(pd, kind) != 0) {
            printMessage(MSG_PD_INSTANT_ERASE_FAILED, number, encl, int(slot));
            return -1;
        }
        printMessage(MSG_PD_INSTANT_ERASE_DONE, number, encl, int(slot));
        return 0;
    };
    return forEachListedDrive(unit, unitRaidManager(unit), number, po->getPdList(), step);
}

LEGACY_CP_REGISTRATION(PdInstantSecureEraseCp, TOKEN_PDINSTANTSECUREERASE, TOKEN_PDREPROVISION);
