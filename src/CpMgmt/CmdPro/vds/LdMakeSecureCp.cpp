// -LDMakeSecure: secures each listed virtual drive that allows it with the controller's drive-security key.
#include "CpMgmt/CmdPro/vds/LdMakeSecureCp.h"

#include "CpMgmt/CmdPro/vds/LdListWalk.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/vds/LdListParsers.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

int LdMakeSecureCp::process(CpController* unit, ParsedObject* parsed) {
    const int number = unitControllerNumber(unit);
    LdMakeSecureParsedObject* po =
        parsedAs<LdMakeSecureParsedObject>(parsed, unit, "LdMakeSecureParsedObject *...");
    if (po == nullptr) {
        return -1;
    }
    RaidManager* manager = requireRaidManager(unit);
    if (manager == nullptr) {
        return -1;
    }
    u8 count = 0;
    List<VirtualDisk*>* list = nullptr;
    const int opened = openSortedVdList(manager, number, &list, &count);
    if (opened == 1) {
        refuseListedVdsWhenNone(po);
    }
    if (opened != 0) {
        return opened == 1 ? 0 : -1;
    }
    int result = -1;
    const LdListWalk walk(manager, po, list, count);
    for (u32 i = 0; i < walk.size(); ++i) {
        VirtualDisk* vd = walk.drive(i, number, true);
        if (vd == nullptr) {
            continue;
        }
        printMessage(MSG_VD_HEADER, "", int(vdTargetId(vd)), int(vd->getLdRef()));
        u8 allowed = 0;
        if (vd->isMakeSecureAllowed(&allowed) != 0 || allowed != 1) {
            printMessage(MSG_LD_SECURE_NOT_ALLOWED);
            noteRefusedChange();
            continue;
        }
        result = vd->makeSecure();
        if (result != 0) {
            printMessage(MSG_LD_SECURE_FAILED);
            return result;
        }
        printMessage(MSG_LD_SECURED);
    }
    return result;
}

LEGACY_CP_REGISTRATION(LdMakeSecureCp, TOKEN_LDMAKESECURE);
