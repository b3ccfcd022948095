// -CfgClr and -CfgLdDel / -CfgVelotierDel: clearing the configuration and deleting virtual drives.
#include "CpMgmt/CmdPro/config/CfgClrCp.h"

#include <cstdio>

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/config/AdpCfgClrParsedObject.h"
#include "parsers/config/LdDelParser.h"
#include "raid/Adapter.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {

constexpr int kForceNeeded = 102;

u8 targetIdOf(VirtualDisk* vd) {
    VdId* id = vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
    return id ? id->getTargetId() : 0xFF;
}

// The parsed object as PO (MSG_CAST_FAILED otherwise) and the unit's manager (MSG_NO_RAID_MANAGER
// otherwise); null when either is missing.
template <class PO> PO* parsedWithManager(ParsedObject* parsed, CpController* unit, const char* typeText,
                                          RaidManager** manager) {
    PO* po = parsedAs<PO>(parsed, unit, typeText);
    *manager = po ? requireRaidManager(unit) : nullptr;
    return *manager ? po : nullptr;
}

} // namespace

int AdpCfgClrCp::process(CpController* unit, ParsedObject* parsed) {
    RaidManager* manager = nullptr;
    AdpCfgClrParsedObject* po =
        parsedWithManager<AdpCfgClrParsedObject>(parsed, unit, "AdpCfgClrParsedObject *", &manager);
    if (po == nullptr) {
        return -1;
    }
    const int number = po->getAdapter();
    const int status = manager->clearConfig(po->getForce() ? 1 : 0);
    if (!po->getForce()) {
        if (status == kForceNeeded) {
            printMessage(MSG_FORCE_TO_LOSE_DATA);
        }
        printMessage(MSG_NEWLINE);
    }
    if (status == -2) {
        printMessage(MSG_OS_NOTIFY_FAILED);
        return -2;
    }
    if (status != 0) {
        printMessage(MSG_CONFIG_CLEAR_FAILED, number);
        return status;
    }
    printMessage(MSG_CONFIG_CLEARED, number);
    return 0;
}

LEGACY_CP_REGISTRATION(AdpCfgClrCp, TOKEN_ADPCFGCLR);

int LdDelCp::process(CpController* unit, ParsedObject* parsed) {
    RaidManager* manager = nullptr;
    LdDelParsedObject* po = parsedWithManager<LdDelParsedObject>(parsed, unit, "LdDelParsedObject *", &manager);
    if (po == nullptr) {
        return -1;
    }
    const int number = po->getAdapter();
    manager->refresh();
    Adapter* adapter = nullptr;
    if (manager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        return -1;
    }
    u8 count = 0;
    if (manager->getVdCount(&count) != 0) {
        printMessage(MSG_VD_COUNT_FAILED, number);
        return -1;
    }
    List<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) == 0 && vds != nullptr) {
        manager->sortVdList(vds);
    }
    const bool velotier = po->getCommandId() == TOKEN_CFGVELOTIERDEL;
    const u32 positions = po->isAll() ? count : po->getLdCount();
    int result = 0;
    for (u32 i = 0; i < positions; ++i) {
        u8 target = 0;
        if (po->isAll()) {
            target = vds != nullptr && i < vds->size() ? targetIdOf(vds->get(i)) : 0xFF;
        } else {
            target = po->getLd(u8(i));
            if (!manager->isVdInConfig(target, 0)) {
                printMessage(MSG_VD_NOT_FOUND, int(unitControllerNumber(unit)), int(target));
                noteRefusedChange();
                continue;
            }
        }
        VdIdZed id(0, target, 0xFFFF);
        VirtualDisk* vd = nullptr;
        if (manager->getVd(&id, &vd) != 0 || vd == nullptr) {
            continue;
        }
        if (vd->isSnapshotEnabled()) {
            std::printf("Snapshot is enabled on the Virtual Disk %d. Cannot delete Virtual Disk %d\n", target,
                        target);
            result = -1;
            continue;
        }
        const u8 cache = vd->isSsdCacheVd() ? 1 : 0;
        u8 supported = 0;
        adapter->isSscSupported(&supported);
        if (velotier) {
            if (!supported) {
                printMessage(MSG_TEXT, "Velotier is not supported \n");
                return -1;
            }
            if (!cache) {
                if (po->isAll()) {
                    continue;
                }
                printMessage(MSG_TEXT, "VD is not Velotier\n");
                return -1;
            }
        } else if (supported && cache) {
            if (po->isAll()) {
                continue;
            }
            printMessage(MSG_TEXT, "You have chosen to delete Virtual Disk . All the data on the virtual disk "
                                   "will be lost and the preserved cache for this virtual drives will be "
                                   "discarded. You have TO use the -force option to proceed.\n");
            return -1;
        }
        const int status = manager->deleteVd(&id, cache, po->getForce() ? 1 : 0);
        if (status != 0 && status != -2) {
            printMessage(MSG_VD_DELETE_FAILED, number, int(target));
            return status;
        }
        printMessage(MSG_VD_DELETED, number, int(target), int(id.getLdRef()));
        if (status == -2) {
            printMessage(MSG_OS_NOTIFY_FAILED);
        }
    }
    return result;
}

LEGACY_CP_REGISTRATION(LdDelCp, TOKEN_LDDEL, TOKEN_CFGVELOTIERDEL);
