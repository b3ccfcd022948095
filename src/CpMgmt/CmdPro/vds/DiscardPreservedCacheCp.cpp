// -DiscardPreservedCache: lifts blocked access, discards the preserved cache of the listed drives.
#include "CpMgmt/CmdPro/vds/DiscardPreservedCacheCp.h"

#include "CpMgmt/CmdPro/vds/BlockedAccess.h"
#include "CpMgmt/CmdPro/vds/PreservedCacheListCp.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "core/Selectors.h"
#include "parsers/vds/LdInfoParsedObject.h"
#include "raid/Adapter.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {

const u8 kStateOffline = 0;

// State and blocked-access bytes of a drive; a missing drive reads as neither blocked nor offline.
struct DriveFlags {
    u8 state = 0xFF;
    u8 param19 = 0;
    u8 param18 = 0;

    explicit DriveFlags(VirtualDisk* vd) {
        if (vd != nullptr) {
            vd->getState(&state);
            vd->getLdParam19(&param19);
            vd->getLdParam18(&param18);
        }
    }
    bool blocked() const { return param19 == 3 && param18 == 1; }
    bool blockedEither() const { return param19 == 3 || param18 == 1; }
};

} // namespace

int DiscardPreservedCacheCp::process(CpController* unit, ParsedObject* parsed) {
    LdInfoParsedObject* po = parsedAs<LdInfoParsedObject>(parsed, unit, "DiscardPreservedCacheParsedObject *...");
    if (po == nullptr) {
        return -1;
    }
    const int number = unitControllerNumber(unit);
    u32 count = po->getLdCount();
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    u64 map = 0;
    int result = 0;
    if (!openPreservedCache(unit, &manager, &adapter, &map, &result)) {
        return result;
    }
    const bool all = po->namesAllLds();
    if (all) {
        u8 maxVds = 0;
        adapter->getMaxVdCount(&maxVds);
        count = maxVds;
    }
    auto targetAt = [&](u32 i) { return all ? i : u32(po->getLd(u8(i))); };
    printMessage(MSG_ADAPTER_TITLE, number);
    List<VirtualDisk*>* list = nullptr;
    if (manager->getVdList(&list) != 0) {
        list = nullptr;
    }
    bool lifted = false;
    for (u32 i = 0; i < count; ++i) {
        const u32 t = targetAt(i);
        VirtualDisk* vd = hasPreservedCache(map, t) ? findVdByTarget(list, u8(t)) : nullptr;
        if (vd == nullptr) {
            continue;
        }
        const DriveFlags flags(vd);
        if (flags.blocked()) {
            const int status = removeBlockedAccessReported(vd, all, number, int(t));
            if (status != 0) {
                return status;
            }
            lifted = true;
        }
        if (flags.state == kStateOffline && po->getForce() != 1) {
            if (!flags.blockedEither()) {
                printMessage(MSG_TEXT, "\n One or more virtual drives are Offline. In order to discard preserved "
                                       "cache use -force option. This will discard the preserved cache & delete "
                                       "the offline virtual drives.\n");
                noteRefusedChange();
            }
            return 0;
        }
    }
    // The drives' bytes are read again below: a lifted block must show in them. The refresh renews the
    // adapter and the drives.
    if (lifted) {
        adapter = requireRefreshedAdapter(unit, &manager);
        if (adapter == nullptr) {
            return -1;
        }
        if (manager->getVdList(&list) != 0) {
            list = nullptr;
        }
    }
    for (u32 i = 0; i < count; ++i) {
        const u32 t = targetAt(i);
        if (!hasPreservedCache(map, t)) {
            if (!all) {
                printMessage(MSG_NO_PRESERVED_CACHE_ON_VD, int(t));
            }
            continue;
        }
        VirtualDisk* vd = findVdByTarget(list, u8(t));
        if (!DriveFlags(vd).blockedEither()) {
            const int status = adapter->discardPreservedCache(u8(t));
            if (status != 0) {
                printMessage(MSG_PRESERVED_CACHE_NOT_CLEARED, int(t));
                return status;
            }
            printMessage(MSG_PRESERVED_CACHE_CLEARED, int(t));
        }
        if (vd == nullptr) {
            continue;
        }
        const DriveFlags now(vd);
        if (!now.blockedEither() && now.state == kStateOffline) {
            VdId* id = static_cast<VdId*>(vd->getId());
            const int status = manager->deleteVd(id, vd->isSsdCacheVd(), 0);
            if (status != 0) {
                printMessage(MSG_TEXT, "Deletion of offline virtual drive failed. \n");
                return status;
            }
        }
    }
    return 0;
}

LEGACY_CP_REGISTRATION(DiscardPreservedCacheCp, TOKEN_DISCARDPRESERVEDCACHE);
