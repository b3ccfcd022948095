// -CfgFreeSpaceinfo: the free extents of every span of every drive group, with their data capacity.
#include "CpMgmt/CmdPro/config/FreeSpaceInfoCp.h"

#include <string>

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "core/SizeText.h"
#include "parsers/config/FreeSpaceInfoParsedObject.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"

namespace {

// The free slots of one span and their total.
void printSpanFreeSpace(u32 index, ArrayHmg* array) {
    ArrayList<ArraySpaceInfo*>* extents = nullptr;
    if (array->getFreeSpaceList(&extents) != 0 || extents == nullptr) {
        printMessage(MSG_SPAN_FREE_SLOTS, int(index), 0);
        return;
    }
    printMessage(MSG_SPAN_FREE_SLOTS, int(index), int(extents->size()));
    u64 total = 0;
    for (u32 k = 0; k < extents->size(); ++k) {
        u64 blocks = 0;
        if (array->getExtentDataSize(extents->get(k), &blocks) != 0) {
            continue;
        }
        printMessage(MSG_FREE_SLOT, int(k));
        printMessage(MSG_FREE_SLOT_BLOCKS, (unsigned long long)blocks);
        printMessage(MSG_FREE_SLOT_SIZE, sizeText(blocks / 2).c_str());
        total += blocks;
    }
    printMessage(MSG_SPAN_FREE_TOTAL, int(index), (unsigned long long)total);
    printMessage(MSG_FREE_TOTAL_SIZE, sizeText(total / 2).c_str());
    deleteSpaceList(extents);
}

} // namespace

int FreeSpaceInfoCp::process(CpController* unit, ParsedObject* parsed) {
    if (parsedAs<FreeSpaceInfoParsedObject>(parsed, unit, "FreeSpaceInfoParsedObject *") == nullptr) {
        return -1;
    }
    List<DiskGroup*>* groups = nullptr;
    const int status = requireDiskGroups(unit, &groups);
    if (status != 0) {
        return status;
    }
    printMessage(MSG_DG_COUNT, int(groups->size()));
    for (u32 g = 0; g < groups->size(); ++g) {
        DiskGroup* group = groups->get(g);
        ArrayList<Array*>* arrays = nullptr;
        if (group == nullptr || group->getArrayList(&arrays) != 0) {
            printMessage(MSG_GET_FAILED, "Array list");
            return -1;
        }
        printMessage(MSG_DG_SPAN_COUNT, int(g), int(arrays->size()));
        for (u32 j = 0; j < arrays->size(); ++j) {
            ArrayHmg* array = dynamic_cast<ArrayHmg*>(arrays->get(j));
            if (array == nullptr) {
                printMessage(MSG_GET_FAILED, "Array");
                return -1;
            }
            printSpanFreeSpace(j, array);
        }
    }
    return 0;
}

LEGACY_CP_REGISTRATION(FreeSpaceInfoCp, TOKEN_ADPFREESPACEINFO);
