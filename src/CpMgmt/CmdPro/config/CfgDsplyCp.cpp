#include "CpMgmt/CmdPro/config/CfgDsplyCp.h"

#include <string>

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TextUtil.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "fwdata/DataBases.h"
#include "fwdata/blocks/ConfigData.h"
#include "fwdata/blocks/CtrlInfoBlock.h"
#include "parsers/config/CfgDsplyParsedObject.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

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

} // namespace

void CfgDsplyCp::printDriveTexts(PhysicalDevice* pd) {
    if (pd == nullptr) {
        return;
    }
    printText(pd->toString());
    printText(pd->toPdListString());
    printText(pd->toSecurityString());
}

void CfgDsplyCp::reportDrive(PhysicalDevice* pd, int adapter, int* firstFailure) {
    PdIdZed* id = pd ? dynamic_cast<PdIdZed*>(pd->getId()) : nullptr;
    if (id != nullptr && id->getDeviceId() != kNoDevice) {
        // The record is read on first use; without it the texts would be blank.
        u16 sequence = 0;
        const int status = pd->getSeqNum(&sequence);
        if (status != 0) {
            printMessage(MSG_PD_INFO_FAILED, adapter, u16ToText(id->getEnclDeviceId()),
                         int(id->getSlotNumber()));
            if (*firstFailure == 0) {
                *firstFailure = status;
            }
            return;
        }
    }
    printDriveTexts(pd);
}

void CfgDsplyCp::reportVd(VirtualDisk* vd, int adapter, int* firstFailure) {
    const std::string report = vd->toString();
    if (report.empty()) {
        // An empty report has more than one cause: a read of the record tells whether it is the record.
        const int status = vd->loadInfo();
        if (status != 0) {
            printMessage(MSG_LD_DATA_FAILED, adapter, int(vd->getLdRef() & 0xFF));
            if (*firstFailure == 0) {
                *firstFailure = status;
            }
            return;
        }
    }
    printText(report);
}

int CfgDsplyCp::printControllerHeader(u8 adapter, CpController* unit) {
    RaidManager* manager = unitRaidManager(unit);
    Adapter* facade = nullptr;
    if (manager == nullptr || manager->getAdapter(&facade) != 0 || facade == nullptr) {
        return -1;
    }
    CtrlInfoBlock info = {};
    if (facade->getControllerInfo(&info) != 0) {
        return -1;
    }
    printMessage(MSG_REPORT_RULE);
    printMessage(MSG_CFG_CTRL_HEADER, int(adapter), info.productName, int(info.memorySizeMb),
                 (info.hwPresent[0] & 1) ? "Present" : "Absent", ctrlInfoSerialNumber(info));
    printMessage(MSG_REPORT_RULE);
    return 0;
}

int CfgDsplyCp::process(CpController* unit, ParsedObject* parsed) {
    CfgDsplyParsedObject* po = parsedAs<CfgDsplyParsedObject>(parsed, unit, "CfgDsplyParsedObject *");
    if (po == nullptr) {
        return -1;
    }
    const int number = unitControllerNumber(unit);
    if (printControllerHeader(po->getAdapter(), unit) != 0) {
        printMessage(MSG_OPERATION_FAILED, number, "get/print controller properties");
        return -1;
    }
    List<DiskGroup*>* groups = nullptr;
    const int status = requireDiskGroups(unit, &groups);
    if (status != 0) {
        return status;
    }
    return walk(groups, po->getCommandId() == TOKEN_ADPCFGDISP ? kWholeConfig : kVelotierOnly, number);
}

int CfgDsplyCp::walk(List<DiskGroup*>* groups, WalkKind kind, int adapter) {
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

int CfgDsplyCp::printSpan(DiskGroup* group, u32 index, Array* array, WalkKind kind, Counters* counters) {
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

int CfgDsplyCp::printDrives(Array* array, Counters* counters) {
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

LEGACY_CP_REGISTRATION(CfgDsplyCp, TOKEN_ADPCFGDISP, TOKEN_VELOTIERDSPLY);
