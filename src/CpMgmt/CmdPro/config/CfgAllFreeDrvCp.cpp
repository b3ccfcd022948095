// -CfgAllFreeDrv: one virtual drive over the controller's free drives, the rest made hot spares.
#include "CpMgmt/CmdPro/config/CfgAllFreeDrvCp.h"

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/config/CfgAddParsedObject.h"
#include "raid/Array.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {

const u8 kLastPlainLevel = 9;
const int kSpannedNeedsTwoArrays = 30;

} // namespace

void CfgAllFreeDrvCp::fillSpans(List<PhysicalDevice*>* freeDrives, u32 usable, u32 spanCount) {
    deleteDriveLists();
    driveLists = new PdSpanList(4);
    const u32 perSpan = usable / spanCount;
    u32 next = usable;
    for (u32 s = 0; s < spanCount; ++s) {
        ArrayList<PhysicalDevice*>* span = new ArrayList<PhysicalDevice*>(4);
        for (u32 d = 0; d < perSpan && next > 0; ++d) {
            PhysicalDevice* pd = freeDrives->get(--next);
            if (pd == nullptr) {
                break;
            }
            span->add(pd);
        }
        driveLists->add(span);
    }
}

int CfgAllFreeDrvCp::process(CpController* unit, ParsedObject* parsedObject) {
    CfgAutoParsedObject* po = parsedAs<CfgAutoParsedObject>(parsedObject, unit, "CfgAutoParsedObject *");
    if (po == nullptr) {
        return -1;
    }
    raidManager = requireRaidManager(unit);
    if (raidManager == nullptr) {
        return -1;
    }
    raidManager->refresh();
    if (requireAdapter(unit) == nullptr) {
        return -1;
    }
    const int number = int(unitControllerNumber(unit));
    List<PhysicalDevice*>* freeDrives = nullptr;
    int status = raidManager->getUnconfiguredGoodPdList(&freeDrives, po->getSataOnly());
    if (freeDrives == nullptr) {
        printMessage(MSG_NO_CONFIGURABLE_DISK, number);
        return status;
    }
    // Asked for as many spares as there are free drives (or more), nothing is left for the drive.
    if (po->getHspCount() >= freeDrives->size()) {
        delete freeDrives;
        printMessage(MSG_CONFIGURE_FAILED, number);
        return -1;
    }
    const u32 usable = freeDrives->size() - po->getHspCount();
    u32 spanCount = po->getSpanCount();
    if (po->raidLevel > kLastPlainLevel && spanCount < 2) {
        delete freeDrives;
        printMessage(MSG_SPANNED_NEEDS_TWO_ARRAYS);
        return kSpannedNeedsTwoArrays;
    }
    VdId* newVd = nullptr;
    int result = -1;
    for (;;) {
        if (spanCount == 1 || usable % spanCount == 0) {
            fillSpans(freeDrives, usable, spanCount);
            status = requireFreshVdPossible(number);
            if (status != 0) {
                delete freeDrives;
                return status;
            }
            result = createVdOnFreshDrives(unit, po, &newVd);
            if (isCreated(result)) {
                result = keepCreation(result);
                break;
            }
            delete newVd;
            newVd = nullptr;
        }
        if (spanCount <= 2) {
            delete freeDrives;
            printMessage(MSG_CONFIGURE_FAILED, number);
            return result;
        }
        --spanCount;
    }
    delete freeDrives;
    if (po->getHspCount() != 0) {
        raidManager->refresh();
        List<PhysicalDevice*>* left = nullptr;
        status = raidManager->getUnconfiguredGoodPdList(&left, po->getSataOnly());
        if (left == nullptr) {
            printMessage(MSG_CONFIGURE_FAILED, number);
            delete newVd;
            return status;
        }
        status = makeSpares(left, newVd, po);
        delete left;
        if (status != 0) {
            printMessage(MSG_CONFIGURE_FAILED, number);
            result = status;
        }
    }
    if (result == 0) {
        printMessage(MSG_CONFIGURED_ADAPTER, number);
    }
    delete newVd;
    return result;
}

int CfgAllFreeDrvCp::makeSpares(List<PhysicalDevice*>* drives, VdId* newVd, CfgAutoParsedObject* parsed) {
    if (drives->size() == 0) {
        return 0;
    }
    ArrayList<Array*>* arrays = nullptr;
    if (newVd != nullptr && parsed->getDedicated() == 1) {
        int status = collectVdArrays(newVd, &arrays);
        if (status != 0) {
            return status;
        }
    }
    int status = 0;
    for (u32 i = 0; i < drives->size() && status == 0; ++i) {
        PhysicalDevice* pd = drives->get(i);
        if (pd == nullptr) {
            break;
        }
        status = pd->makeHotSpare(arrays, parsed->getRevertible(), parsed->getEnclAffinity());
    }
    delete arrays;
    return status;
}

LEGACY_CP_REGISTRATION(CfgAllFreeDrvCp, TOKEN_ADPCFGALLFREEDRV);
