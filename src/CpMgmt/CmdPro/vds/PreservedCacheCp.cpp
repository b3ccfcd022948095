// /cx show preservedcache and /cx/vx delete preservedcache: the cache the controller keeps for drives.
#include "CpMgmt/CmdPro/vds/PreservedCacheCp.h"

#include "CpMgmt/CmdPro/vds/PreservedCacheListCp.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/SizeText.h"
#include "raid/Adapter.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {

const u8 kStateOffline = 0;

// The state starts at 0xFF because 0 is the offline code itself. A missing drive or a failed read
// therefore counts as not offline, and discard() will not delete a drive on such an answer.
bool isOffline(VirtualDisk* vd) {
    u8 state = 0xFF;
    return vd != nullptr && vd->getState(&state) == 0 && state == kStateOffline;
}

} // namespace

PreservedCacheCp::PreservedCacheCp(unsigned short variant) : ObCliRootCp(variant) {}

int PreservedCacheCp::process(CpController* unit, ParsedObject* parsed) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    RunStart start;
    const RunOpening opening = {"Failed to get RAID Manager Instance.",
                                "Failed to communicate with the adapter.", false, true};
    if (openRun(unit, command, opening, &start) != 0) {
        return -1;
    }
    // The map marks the target ids that hold preserved cache, and hasPreservedCache() asks it for
    // one id at a time. An empty map ends both show and delete successfully, before the drive list
    // is read.
    u64 map = 0;
    if (start.adapter->getPreservedCacheList(&map) != 0) {
        setStatus(u32(-1), "Failed to get preserved cache info.");
        return -1;
    }
    if (map == 0) {
        setStatus(0, "No Virtual Drive has Preserved Cache Data.");
        return 0;
    }
    List<VirtualDisk*>* list = nullptr;
    if (start.manager->getVdList(&list) != 0 || list == nullptr) {
        setStatus(u32(-1), "Could not get list of VD's.");
        return -1;
    }
    const u16 id = command->getCommandId();
    if (id == TOKEN_SHOW) {
        showRows(start.adapter, list, map);
    } else if (id == TOKEN_DELETE) {
        ObjectListView objects(command->getObjectList());
        // The delete path sets its own status, so it returns here and must not reach the general
        // success status below.
        return discard(start.manager, start.adapter, list, map, objects);
    }
    setStatus(0, std::string());
    return 0;
}

// Goes by target id up to the controller's maximum and not by the drive list. Cache kept for a
// drive that is no longer in the list would otherwise not appear; it gets a row with the state
// Missing and no size.
void PreservedCacheCp::showRows(Adapter* adapter, List<VirtualDisk*>* list, u64 map) {
    u8 maxVds = 0;
    adapter->getMaxVdCount(&maxVds);
    for (u32 t = 0; t < maxVds; ++t) {
        if (!hasPreservedCache(map, t)) {
            continue;
        }
        json::Object row;
        row["VD"] = json::Integer(int(t));
        VirtualDisk* vd = findVdByTarget(list, u8(t));
        if (vd != nullptr) {
            u64 blocks = 0;
            vd->getSize(&blocks);
            // The block count is halved before formatting, so 2048 blocks are passed on as 1024.
            row["Size"] = sizeText(blocks / 2);
            row["State"] = std::string("Offline");
        } else {
            row["State"] = std::string("Missing");
        }
        responseArray->Insert(row);
    }
}

// Works through the drives one by one and keeps going after a failure. Failures collect as rows,
// and the command's status is set once after the loop.
int PreservedCacheCp::discard(RaidManager* manager, Adapter* adapter, List<VirtualDisk*>* list, u64 map,
                              ObjectListView& objects) {
    u32 count = objects.countObjects(TOKEN_OBJ_VD);
    KeyValue* first = objects.getObject(TOKEN_OBJ_VD, 0);
    const bool all = isAllObjects(first);
    // For all drives the count becomes the controller's maximum, and the loop index then serves as
    // the target id itself and no longer as a position among the named objects.
    if (all) {
        u8 maxVds = 0;
        adapter->getMaxVdCount(&maxVds);
        count = maxVds;
    }
    const bool force = objects.countObjects(TOKEN_FORCE) != 0;
    bool failed = false;
    std::string successText;
    // Adds a row and marks the command as failed, but does not leave the loop; each caller
    // continues with the next drive itself.
    auto failure = [&](u32 t, int status, const char* text) {
        json::Object row;
        fillCtrlVdStatusRow(getControllerId(), t, u32(status), text, row);
        detailedStatus->Insert(row);
        failed = true;
    };
    for (u32 k = 0; k < count; ++k) {
        const int named = all ? int(k) : getObjectNumber(objects.getObject(TOKEN_OBJ_VD, k));
        // Narrowing can alias another drive: 256 becomes 0. The range test on the full number
        // comes before the map lookup, so such a number is reported and not treated as drive 0.
        const u8 t = u8(named);
        // A number beyond a byte names no target id.
        if (named < 0 || named > 0xFF || !hasPreservedCache(map, t)) {
            // Under all, ids without preserved cache are expected and pass silently. A drive named
            // by the user gets a failure row instead.
            if (!all) {
                failure(u32(named), -1, "Virtual Drive doesn't have Preserved Cache Data.");
            }
            continue;
        }
        VirtualDisk* vd = findVdByTarget(list, t);
        // Discarding the cache of an offline drive goes on to delete the drive, so force is asked
        // for before either step.
        if (isOffline(vd) && !force) {
            failure(t, -1, "VD is Offline.Use -force option to discard & delete the VD.");
            continue;
        }
        if (adapter->discardPreservedCache(t) != 0) {
            failure(t, -1, "Virtual Drive preserved Cache Data Not Cleared.");
            continue;
        }
        const char* done = "Virtual Drive preserved Cache Data Cleared.";
        // An offline drive gets this far only with force. The cache is discarded first and the
        // drive deleted after it, so a failed deletion is reported with the cache already gone. A
        // drive missing from the list has nothing to delete and keeps the plain text.
        if (isOffline(vd)) {
            const int status = manager->deleteVd(static_cast<VdId*>(vd->getId()), vd->isSsdCacheVd(), 0);
            if (status != 0) {
                failure(t, status, "Deletion of offline virtual drive failed.");
                continue;
            }
            done = "Preserved cache data cleared and offline VD deleted.";
        }
        // The first success supplies the text for the whole command. If the first drive is only
        // cleared and the second also deleted, the message speaks of clearing.
        if (successText.empty()) {
            successText = done;
        }
    }
    // One envelope at the end: a failed drive fails the command with its rows, even after a success.
    if (failed) {
        setStatus(1, std::string());
        return 1;
    }
    setStatus(0, successText);
    return 0;
}

OBJECT_SYNTAX_CREATOR(PreservedCacheCp)
