// The drive-group walk of the configuration reports, shared by -CfgDsply and the mirror view (vds/).
#include "CpMgmt/CmdPro/config/ConfigWalk.h"

#include <string>

#include "CpMgmt/CmdPro/drives/DriveLines.h"
#include "CpMgmt/CmdPro/vds/VdLines.h"
#include "core/Messages.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElement.h"
#include "raid/VirtualDisk.h"

namespace cfgwalk {
namespace {

const char kVelotierPrefix[] = "Velotier ";

void printText(const std::string& text) {
    printMessage(MSG_TEXT, text.c_str());
}

// The array of position index with its virtual drives; 0, -1 for a missing array ("Array") or the status
// of the drive list ("VD"), each after its message.
int arrayAt(ArrayList<Array*>* arrays, u32 index, Array** array, ArrayList<VirtualDisk*>** vds) {
    *array = index < arrays->size() ? arrays->get(index) : nullptr;
    if (*array == nullptr) {
        printMessage(MSG_GET_FAILED, "Array");
        return -1;
    }
    const int status = (*array)->getVdList(vds);
    if (status != 0) {
        printMessage(MSG_GET_FAILED, "VD");
    }
    return status;
}

bool firstIsSsdCache(ArrayList<VirtualDisk*>* vds) {
    VirtualDisk* first = vds != nullptr && vds->size() > 0 ? vds->get(0) : nullptr;
    return first != nullptr && first->isSsdCacheVd();
}

int arrayListOf(DiskGroup* group, ArrayList<Array*>** arrays) {
    const int status = group ? group->getArrayList(arrays) : -1;
    if (status != 0) {
        printMessage(MSG_GET_FAILED, "Array List");
    }
    return status;
}

struct Counters {
    u32 plain = 0;
    u32 spanned = 0;
    u32 velotier = 0;
    u16 velotierVds = 0;
    int adapter = 0;
    int driveStatus = 0; // the status of the first drive or virtual drive whose record could not be read
};

int printDrives(Array* array, Counters* counters) {
    printMessage(MSG_PD_INFO_TITLE);
    ArrayList<PhysicalDevice*>* pds = nullptr;
    const int status = array->getPdList(&pds);
    if (status != 0) {
        printMessage(MSG_GET_FAILED, "PD");
        return status;
    }
    for (u32 k = 0; k < pds->size(); ++k) {
        printMessage(MSG_PD_NUMBER, int(k));
        reportDrive(pds->get(k), counters->adapter, &counters->driveStatus);
    }
    return 0;
}

// The "SPAN:" block of an array with every virtual drive, each announced with its number: its LD
// reference, the running count of the Velotier display, or its position in a mirror's array.
int printSpan(DiskGroup* group, u32 index, Array* array, WalkKind kind, Counters* counters) {
    if (index == 0) {
        printText(group->toString());
    }
    printMessage(MSG_SPAN_NUMBER, int(index));
    printText(array->toString());
    printMessage(MSG_VD_INFO_TITLE, "");
    ArrayList<VirtualDisk*>* vds = nullptr;
    array->getVdList(&vds);
    for (u32 v = 0; vds != nullptr && v < vds->size(); ++v) {
        VirtualDisk* vd = vds->get(v);
        if (vd == nullptr) {
            continue;
        }
        const int ref = vd->getLdRef();
        const int shown = kind == kVelotierOnly ? int(counters->velotierVds) : kind == kMirror ? int(v) : ref;
        printMessage(MSG_VD_HEADER, "", shown, ref);
        ArrayList<Span*>* spans = nullptr;
        const int status = vd->getSpanList(&spans);
        if (status != 0) {
            printMessage(MSG_GET_FAILED, "Span list");
            return status;
        }
        reportVd(vd, counters->adapter, &counters->driveStatus);
        if (kind == kVelotierOnly) {
            ++counters->velotierVds;
        }
    }
    return printDrives(array, counters);
}

} // namespace

int walk(List<DiskGroup*>* groups, WalkKind kind, int adapter) {
    const bool velotierOnly = kind == kVelotierOnly;
    if (!velotierOnly) {
        printMessage(MSG_DG_COUNT, int(groups->size()));
    }
    Counters counters;
    counters.adapter = adapter;
    for (u32 g = 0; g < groups->size(); ++g) {
        DiskGroup* group = groups->get(g);
        ArrayList<Array*>* arrays = nullptr;
        int status = arrayListOf(group, &arrays);
        if (status != 0) {
            return status;
        }
        Array* array = nullptr;
        ArrayList<VirtualDisk*>* vds = nullptr;
        if (arrays->size() > 1) {
            printMessage(MSG_DG_HEADING, "SPANNED ", int(counters.spanned++));
        } else {
            if ((status = arrayAt(arrays, 0, &array, &vds)) != 0) {
                return status;
            }
            if (firstIsSsdCache(vds)) {
                printMessage(MSG_DG_HEADING, "VELOTIER ", int(counters.velotier++));
            } else if (!velotierOnly) {
                printMessage(MSG_DG_HEADING, "", int(counters.plain++));
            }
        }
        for (u32 j = 0; j < arrays->size(); ++j) {
            if ((status = arrayAt(arrays, j, &array, &vds)) != 0) {
                return status;
            }
            const bool cache = firstIsSsdCache(vds);
            if (velotierOnly) {
                status = cache ? printSpan(group, j, array, kind, &counters) : 0;
            } else if (!cache) {
                status = printSpan(group, j, array, kind, &counters);
            } else {
                // Only the cache drive of a Velotier array, without a SPAN line.
                VirtualDisk* cacheVd = vds->get(0);
                printMessage(MSG_VD_INFO_TITLE, kVelotierPrefix);
                printMessage(MSG_VD_HEADER, kVelotierPrefix, 0, int(cacheVd->getLdRef()));
                reportVd(cacheVd, counters.adapter, &counters.driveStatus);
                printMessage(MSG_TEXT, " \n");
                status = kind == kMirror ? 0 : printDrives(array, &counters);
            }
            if (status != 0) {
                return status;
            }
        }
    }
    return counters.driveStatus;
}

} // namespace cfgwalk
