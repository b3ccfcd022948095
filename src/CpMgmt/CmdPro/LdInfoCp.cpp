#include "CpMgmt/CmdPro/LdInfoCp.h"

#include <string>

#include "CpMgmt/CmdPro/ProcessorUtil.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TextUtil.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/LdInfoParsedObject.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/Spare.h"
#include "raid/VirtualDisk.h"

namespace {

u8 targetIdOf(VirtualDisk* vd) {
    VdId* id = dynamic_cast<VdId*>(vd->getId());
    return id ? id->getTargetId() : 0xFF;
}

u16 ldRefOf(VirtualDisk* vd) {
    VdId* id = dynamic_cast<VdId*>(vd->getId());
    return id ? id->getLdRef() : 0xFFFF;
}

VirtualDisk* findByTargetId(List<VirtualDisk*>* list, u8 targetId) {
    for (u32 i = 0; i < list->size(); ++i) {
        VirtualDisk* vd = list->get(i);
        if (vd != nullptr && targetIdOf(vd) == targetId) {
            return vd;
        }
    }
    return nullptr;
}

// The dedicated-spare lines of one drive; 0 or the failing status (its message printed).
int printDedicatedSpares(VirtualDisk* vd) {
    ArrayList<Spare*>* spares = nullptr;
    int status = vd->getDedicatedSpares(&spares);
    if (status != 0) {
        printMessage(0x35017, "Hot Spare");
        return status;
    }
    if (spares == nullptr || spares->size() == 0) {
        return 0;
    }
    printMessage(0x32106, static_cast<int>(spares->size()));
    for (u32 j = 0; j < spares->size(); ++j) {
        PhysicalDevice* pd = nullptr;
        Spare* spare = spares->get(j);
        status = spare ? spare->getPhysicalDevice(&pd) : -1;
        if (status == 0 && pd == nullptr) {
            status = -1;
        }
        if (status != 0) {
            printMessage(0x35017, "PD object");
            return status;
        }
        u16 enclId = 0;
        u8 slot = 0;
        status = pd->getEnclDeviceId(&enclId);
        if (status == 0) {
            status = pd->getSlotNumber(&slot);
        }
        if (status != 0) {
            printMessage(0x35017, "PD ID");
            return status;
        }
        printMessage(1, "    ");
        printMessage(3, static_cast<int>(j));
        printMessage(1, ": ");
        printMessage(0x33007, u16ToText(enclId), static_cast<int>(slot));
    }
    return 0;
}

} // namespace

int LdInfoCp::process(CpController* unit, ParsedObject* parsed) {
    int number = cpControllerNumber(unit);
    LdInfoParsedObject* po = dynamic_cast<LdInfoParsedObject*>(parsed);
    if (po == nullptr) {
        printMessage(0x11, number, "LdInfoParsedObject *...");
        return -1;
    }
    u32 count = po->getLdCount();
    RaidManager* manager = RaidManager::getInstance(unit->getController());
    if (manager == nullptr) {
        printMessage(0x30021, number);
        return -1;
    }
    u8 vdCount = 0;
    if (manager->getVdCount(&vdCount) != 0) {
        printMessage(0x32001, number);
        return -1;
    }
    bool allDrives = po->getLd(0) == kAllLogicalDrives;
    if (allDrives) {
        count = vdCount;
    }
    printMessage(0x32101, number);
    if (vdCount == 0) {
        printMessage(0x32004, number);
        return 0;
    }
    List<VirtualDisk*>* list = nullptr;
    if (manager->getVdList(&list) != 0 || list == nullptr) {
        return -1;
    }
    manager->sortVdList(list);

    int result = 0;
    for (u32 i = 0; i < count; ++i) {
        VirtualDisk* vd = nullptr;
        if (allDrives) {
            // The configuration may hold fewer drives than the firmware's count: stop at its end.
            if (i >= list->size()) {
                break;
            }
            vd = list->get(i);
        } else {
            u8 targetId = po->getLd(static_cast<u8>(i));
            vd = manager->isVdInConfig(targetId, 0) ? findByTargetId(list, targetId) : nullptr;
            if (vd == nullptr) {
                printMessage(0x32005, number, static_cast<int>(targetId));
                result = -1;
                continue;
            }
        }
        if (vd == nullptr) {
            continue;
        }
        int ldRef = ldRefOf(vd);
        printMessage(0x3501A, vd->isSsdCacheVd() ? "Velotier " : "", ldRef, ldRef);
        std::string report = vd->toString();
        printMessage(1, report.c_str());
        printMessage(2);
        printMessage(2);
        result = printDedicatedSpares(vd);
        if (result != 0) {
            return result;
        }
    }
    return result;
}

ArrayList<unsigned short>* LdInfoCp::getTokens() {
    return newIdList({TOKEN_LDINFO}, 1);
}

CommandProcessor* LdInfoCp::create(unsigned short variant) {
    return createForVariantZero<LdInfoCp>(variant);
}

static CpRegistration<LdInfoCp> ldInfoCpRegistration;
