// -LdPdInfo: every virtual drive in target-id order, then span by span its drives with their reports.
#include "CpMgmt/CmdPro/vds/LdPdInfoCp.h"

#include <string>

#include "CpMgmt/CmdPro/drives/DriveLines.h"
#include "CpMgmt/CmdPro/vds/VdLines.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "raid/Array.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {

const char kLdPdFailed[] = "to get LD/PD information";

// The spans of one drive with their drives; 0 or the failing status of a list after its message. A drive
// whose record cannot be read is reported and its status kept in *driveStatus when none is yet.
int printSpans(int number, ArrayList<Span*>* spans, int* driveStatus) {
    for (u32 s = 0; s < spans->size(); ++s) {
        Span* span = spans->get(s);
        Array* array = nullptr;
        int status = span ? span->getArray(&array) : -1;
        if (status == 0 && array == nullptr) {
            status = -1;
        }
        if (status != 0) {
            printMessage(MSG_OPERATION_FAILED, number, kLdPdFailed);
            return status;
        }
        ArrayList<PhysicalDevice*>* pds = nullptr;
        if ((status = array->getPdList(&pds)) != 0) {
            printMessage(MSG_OPERATION_FAILED, number, "to get PD list");
            return status;
        }
        printMessage(MSG_SPAN_PD_COUNT, int(s), int(pds->size()));
        for (u32 p = 0; p < pds->size(); ++p) {
            printMessage(MSG_NEWLINE);
            printMessage(MSG_PD_INFO_NUMBER, int(p));
            reportDrive(pds->get(p), number, driveStatus);
        }
    }
    return 0;
}

} // namespace

int LdPdInfoCp::process(CpController* unit, ParsedObject*) {
    const int number = unitControllerNumber(unit);
    RaidManager* manager = nullptr;
    int status = requireRefreshedManager(unit, &manager);
    if (status != 0) {
        return status;
    }
    List<VirtualDisk*>* vds = nullptr;
    status = manager->getVdList(&vds);
    if (status != 0 || vds == nullptr) {
        printMessage(MSG_GET_FAILED, "Disk Group list");
        return status != 0 ? status : -1;
    }
    manager->sortVdList(vds);
    printMessage(MSG_ADAPTER_TITLE, number);
    printMessage(MSG_VD_DISK_COUNT, int(vds->size()));
    int driveStatus = 0;
    for (u32 v = 0; v < vds->size(); ++v) {
        VirtualDisk* vd = vds->get(v);
        if (vd == nullptr) {
            printMessage(MSG_OPERATION_FAILED, number, kLdPdFailed);
            return -1;
        }
        ArrayList<Span*>* spans = nullptr;
        if ((status = vd->getSpanList(&spans)) != 0) {
            printMessage(MSG_OPERATION_FAILED, number, kLdPdFailed);
            return status;
        }
        const int ref = vd->getLdRef();
        printMessage(MSG_VD_HEADER, vd->isSsdCacheVd() ? "Velotier " : "", ref, ref);
        reportVd(vd, number, &driveStatus);
        printMessage(MSG_SPAN_COUNT, int(spans->size()));
        if ((status = printSpans(number, spans, &driveStatus)) != 0) {
            return status;
        }
    }
    return driveStatus;
}

LEGACY_CP_REGISTRATION(LdPdInfoCp, TOKEN_LDPDINFO);
