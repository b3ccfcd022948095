// -LDInfo: the report of each requested virtual drive (or of all) with its dedicated hot spares.
#include "CpMgmt/CmdPro/vds/LdInfoCp.h"

#include "CpMgmt/CmdPro/vds/VdLines.h"
#include "CpMgmt/CmdPro/vds/LdListWalk.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TextUtil.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/vds/LdInfoParsedObject.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/Spare.h"
#include "raid/VirtualDisk.h"

namespace {

u16 ldRefOf(VirtualDisk* vd) {
    VdId* id = dynamic_cast<VdId*>(vd->getId());
    return id ? id->getLdRef() : 0xFFFF;
}

// The dedicated-spare lines of one drive; 0 or the failing status (its message printed).
int printDedicatedSpares(VirtualDisk* vd) {
    ArrayList<Spare*>* spares = nullptr;
    int status = vd->getDedicatedSpares(&spares);
    if (status != 0) {
        printMessage(MSG_GET_FAILED, "Hot Spare");
        return status;
    }
    if (spares == nullptr || spares->size() == 0) {
        return 0;
    }
    printMessage(MSG_DEDICATED_SPARE_COUNT, static_cast<int>(spares->size()));
    for (u32 j = 0; j < spares->size(); ++j) {
        PhysicalDevice* pd = nullptr;
        Spare* spare = spares->get(j);
        status = spare ? spare->getPhysicalDevice(&pd) : -1;
        if (status == 0 && pd == nullptr) {
            status = -1;
        }
        if (status != 0) {
            printMessage(MSG_GET_FAILED, "PD object");
            return status;
        }
        u16 enclId = 0;
        u8 slot = 0;
        status = pd->getEnclDeviceId(&enclId);
        if (status == 0) {
            status = pd->getSlotNumber(&slot);
        }
        if (status != 0) {
            printMessage(MSG_GET_FAILED, "PD ID");
            return status;
        }
        printMessage(MSG_TEXT, "    ");
        printMessage(MSG_NUMBER, static_cast<int>(j));
        printMessage(MSG_TEXT, ": ");
        printMessage(MSG_ENCL_SLOT, u16ToText(enclId), static_cast<int>(slot));
    }
    return 0;
}

} // namespace

int LdInfoCp::process(CpController* unit, ParsedObject* parsed) {
    int number = unitControllerNumber(unit);
    LdInfoParsedObject* po = parsedAs<LdInfoParsedObject>(parsed, unit, "LdInfoParsedObject *...");
    if (po == nullptr) {
        return -1;
    }
    RaidManager* manager = requireRaidManager(unit);
    if (manager == nullptr) {
        return -1;
    }
    u8 vdCount = 0;
    List<VirtualDisk*>* list = nullptr;
    const int opened = openSortedVdList(manager, number, &list, &vdCount, true);
    if (opened != 0) {
        return opened == 1 ? 0 : -1;
    }

    int result = 0;
    int readFailure = 0; // the status of the first drive whose record could not be read
    const LdListWalk walk(manager, po, list, vdCount);
    for (u32 i = 0; i < walk.size(); ++i) {
        VirtualDisk* vd = walk.drive(i, number);
        if (vd == nullptr) {
            result = walk.isAll() ? result : -1;
            continue;
        }
        int ldRef = ldRefOf(vd);
        printMessage(MSG_VD_HEADER, vd->isSsdCacheVd() ? "Velotier " : "", ldRef, ldRef);
        reportVd(vd, number, &readFailure);
        printMessage(MSG_NEWLINE);
        printMessage(MSG_NEWLINE);
        result = printDedicatedSpares(vd);
        if (result != 0) {
            break;
        }
    }
    return readFailure != 0 ? readFailure : result;
}

LEGACY_CP_REGISTRATION(LdInfoCp, TOKEN_LDINFO);
