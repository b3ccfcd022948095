// -GetPreservedCacheList: the virtual drives (and missing target ids) whose cache the controller keeps.
#include "CpMgmt/CmdPro/vds/PreservedCacheListCp.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {

// The map of preserved caches is one u64 with a bit for each target id, so ids from 64 up cannot
// be expressed in it.
const u32 kMapTargets = 64;
const u32 kNameLength = 16;
// Sizes count 512-byte blocks: 4194304 blocks / 2048 gives 2048 MB.
const u64 kBlocksPerMb = 2048;

// "name, Size:<MB>MB, Offline " (no name part for an unnamed drive), at most 80 characters.
std::string driveText(VirtualDisk* vd) {
    char* name = nullptr;
    std::string text;
    if (vd->getName(&name) == 0 && name != nullptr && name[0] != '\0') {
        // The name is cut at 16 bytes, so a field filled to its end without a terminator is not
        // read past.
        text = std::string(name, strnlen(name, kNameLength)) + ", ";
    }
    u64 blocks = 0;
    vd->getSize(&blocks);
    char size[48];
    // A quotient has at most 16 digits, which makes 33 characters at most and fits the buffer.
    std::snprintf(size, sizeof size, "Size:%lluMB, Offline ", static_cast<unsigned long long>(blocks / kBlocksPerMb));
    text += size;
    return text.substr(0, 80);
}

} // namespace

bool openPreservedCache(CpController* unit, RaidManager** manager, Adapter** adapter, u64* map, int* result) {
    const int number = unitControllerNumber(unit);
    *result = -1;
    *manager = requireRaidManager(unit);
    *adapter = *manager ? requireAdapter(unit) : nullptr;
    // A missing manager and a missing adapter both end here, with the -1 stored above.
    if (*adapter == nullptr) {
        return false;
    }
    *map = 0;
    const int status = (*adapter)->getPreservedCacheList(map);
    if (status != 0) {
        printMessage(MSG_OPERATION_FAILED, number, "Get Preserved Cache List");
        *result = status;
        return false;
    }
    // An empty map also stops the caller, but as a success: false with *result 0.
    if (*map == 0) {
        printMessage(MSG_NO_PRESERVED_CACHE, number);
        *result = 0;
        return false;
    }
    return true;
}

int PreservedCacheListCp::process(CpController* unit, ParsedObject*) {
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    u64 map = 0;
    int result = 0;
    if (!openPreservedCache(unit, &manager, &adapter, &map, &result)) {
        return result;
    }
    printMessage(MSG_ADAPTER_TITLE, int(unitControllerNumber(unit)));
    List<VirtualDisk*>* list = nullptr;
    if (manager->getVdList(&list) != 0 || list == nullptr) {
        return -1;
    }
    u8 maxVds = 0;
    adapter->getMaxVdCount(&maxVds);
    for (u32 t = 0; t < maxVds && t < kMapTargets; ++t) {
        if (!hasPreservedCache(map, t)) {
            continue;
        }
        VirtualDisk* vd = findVdByTarget(list, u8(t));
        // A set bit without a listed drive is still reported, by its target id alone.
        if (vd == nullptr) {
            printMessage(MSG_LD_TARGET_ONLY_LINE, int(t), "Missing");
            continue;
        }
        int position = 0;
        // The loop has no bound of its own: vd must come from this same list, whose index is
        // printed beside the target id.
        while (list->get(u32(position)) != vd) {
            ++position;
        }
        printMessage(MSG_LD_TARGET_LINE, position, int(t), driveText(vd).c_str());
    }
    return 0;
}

LEGACY_CP_REGISTRATION(PreservedCacheListCp, TOKEN_PRESERVEDCACHELIST);
