// The device section of the all-in-one log: one block per entry of the controller's drive list.
#include <cstring>

#include "CpMgmt/CmdPro/reports/AdpAllInOneLogCp.h"
#include "CpMgmt/CmdPro/reports/AllInOneLogLines.h"
#include "CpMgmt/CpController.h"
#include "ctrl/DataProvider.h"
#include "fwdata/DriveScsi.h"
#include "fwdata/FwRead.h"
#include "fwdata/ZedData.h"
#include "fwdata/drives/DriveTexts.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/PdInfo.h"
#include "wire/blocks/ProgressValue.h"

using namespace aiolog;

namespace {

// Prints the device section by reading the controller's drive list and then one full record per
// listed device id. Disks get error counters, state, speed, sizes, defect counts and running
// operations, while other device types get a shorter block from printOtherDevice. Text goes out as
// it is formatted, so a record read that fails midway leaves the earlier devices in the log and
// passes its status up. Most lines hold two label and value pairs, with the left value padded to
// 25 columns so that the right labels line up.
constexpr u8 kScsiTypeDisk = 0;

// The codes are SCSI peripheral device types. Disks, type 0, have no case because printDeviceInfo
// prints them on its own branch.
const char* deviceTypeText(u8 type) {
    switch (type) {
    case 1:
        return "TAPE";
    case 3:
        return "PROCESSOR";
    case 5:
        return "CDROM";
    case 13:
        return "SES ENCLOSURE";
    default:
        return "UNKNOWN";
    }
}

const char* firmwareStateText(const PdInfoBlock& r) {
    switch (r.firmwareState) {
    case PD_STATE_UNCONFIGURED_GOOD:
        // This is the one state that looks at the power state: 0 reads as spun up, and every other
        // value as spun down.
        return r.powerState == 0 ? "Unconfigured(good), Spun Up" : "Unconfigured(good), Spun down";
    case PD_STATE_UNCONFIGURED_BAD:
        return "Unconfigured(bad)";
    case PD_STATE_HOT_SPARE:
        return "Hotspare";
    case PD_STATE_OFFLINE:
        return "Offline";
    case PD_STATE_FAILED:
        return "Failed";
    case PD_STATE_REBUILD:
        return "Rebuild";
    case PD_STATE_ONLINE:
        return "Online";
    case PD_STATE_COPYBACK:
        return "Copyback";
    default:
        return "Unknown";
    }
}

// Two addresses to a line; the second of a pair also when it lies past the path count. The record
// holds four paths, so a larger count shows those four.
void printSasAddresses(const PdInfoBlock& r) {
    // The bound matters for the pairs below: with 3 paths, p takes 0 and 2 and the last pair reads
    // entries 2 and 3. As the record holds an even number of entries, p + 1 stays inside the
    // array.
    const u32 paths = r.pathCount < kPdInfoPaths ? r.pathCount : kPdInfoPaths;
    for (u32 p = 0; p < paths; p += 2) {
        textf("\n%s %d%s0x%-23llx", "SAS Address", int(p), ":     ",
              static_cast<unsigned long long>(r.sasAddress[p]));
        textf("%s %d%s0x%llx", "SAS Address", int(p + 1), ":       ",
              static_cast<unsigned long long>(r.sasAddress[p + 1]));
    }
}

// The offsets follow the standard SCSI INQUIRY layout: vendor at 8, product at 16, revision at 32
// and vendor-specific bytes from 36. The fields have fixed widths and no terminating zero, so each
// is passed with its length. "Device Name" therefore shows the vendor field.
void printInquiry(const PdInfoBlock& r) {
    const u8* inquiry = r.inquiryData;
    text("\nDevice Name:       ");
    column25(printableText(inquiry + 8, 8));
    text("Product Id:          ");
    text(printableText(inquiry + 16, 16));
    text("\nRev:               ");
    column25(printableText(inquiry + 32, 4));
    text("Vendor Specific:     ");
    text(printableText(inquiry + 36, 20));
}

void printOtherDevice(const PdInfoBlock& r) {
    textf("%-s%-25d", "\nDevice ID:         ", int(r.deviceId));
    textf("%s%d\n", "Sequence Number:     ", int(r.seqNum));
    textf("%s%-25d", "Enclosure's ID:    ", int(r.enclDeviceId));
    textf("%s%d", "Enclosure index:     ", int(r.enclIndex));
    text("\nDevice Type:       ");
    column25(deviceTypeText(r.scsiDeviceType));
    textf("%s%d\n", "Path Count:          ", int(r.pathCount));
    printSasAddresses(r);
}

std::string sizeText(u64 blocks, u16 blockSize) {
    return formatted("%lld MB", sizeInMb(blocks, blockSize));
}

void printDriveProgress(const PdInfoBlock& r) {
    // Tests the same three bits as the table below, so the heading is not printed with no line
    // under it. A new operation has to be added in both places.
    if ((r.runningOps & (kPdInfoRebuild | kPdInfoPatrolRead | kPdInfoClear)) == 0) {
        return;
    }
    textf("\n%-35s :", "Drive Progress Information");
    const struct {
        // The entry refers to the caller's record instead of copying it, which is fine as long as
        // the table stays local to this call.
        u8 bit;
        const char* name;
        const DriveOpProgressEntry& op;
    } kOps[] = {
        {kPdInfoRebuild, "Rebuild in progress", r.rebuild},
        {kPdInfoPatrolRead, "Patrol Read in progress", r.patrolRead},
        {kPdInfoClear, "Clear in progress", r.clear},
    };
    for (const auto& op : kOps) {
        if (r.runningOps & op.bit) {
            textf("%-35s : Progress = %d; Elapsed Seconds = %d\n", op.name, progressPercent(op.op.progress),
                  int(op.op.elapsed));
        }
    }
}

} // namespace

int AdpAllInOneLogCp::printDeviceInfo(CpController* unit) {
    Controller* controller = unit->getController();
    u8* list = nullptr;
    // On success the list belongs to this method, so every later way out has to delete it.
    int status = readWholePdList(controller, kOpPdListRead, 0, &list);
    if (status != 0) {
        return status;
    }
    text("\n                              Device Information");
    text("\n                              ==================");
    newline();
    const u32 count = pdListCount(list);
    for (u32 k = 0; k < count; ++k) {
        const u16 deviceId = pdListEntry(list, k)->deviceId;
        PdInfoBlock r;
        // The list entry supplies just the device id here; everything printed comes from the
        // record read for that id.
        status = readPdRecord(controller, deviceId, &r);
        if (status != 0) {
            delete[] list;
            return status;
        }
        printInquiry(r);
        if (r.scsiDeviceType != kScsiTypeDisk) {
            printOtherDevice(r);
        } else {
            text("\nDevice Type:       ");
            column25("DISK");
            text("Device ID:           ");
            number(r.deviceId);
            printSasAddresses(r);
            textf("%-s%-25d", "\nMedia Error:       ", int(r.mediaErrorCount));
            textf("%-s%d", "Other Error:         ", int(r.otherErrorCount));
            textf("%-s%-25d", "\nPredictiveFail:    ", int(r.predFailCount));
            text("Firmware State:      ");
            text(firmwareStateText(r));
            text("\nSpeed:             ");
            column25(pdSpeedText(r.deviceSpeed));
            text("DDF State:           ");
            // The interface lies in the upper bits of ddfType, and the shift drops the bits below
            // it before the lookup.
            text(pdInterfaceText(r.ddfType >> kPdDdfInterfaceShift));
            // The result is ignored on purpose of the flow: a drive that cannot report its defects
            // shows "---" and the section goes on.
            printDefectCounts(unit, r.deviceId);
            text("\nRaw size:          ");
            // The three sizes are block counts, so each needs the drive's own block size to become
            // megabytes.
            column25(sizeText(r.rawSize, r.userDataBlockSize));
            text("Non-coerced size:    ");
            text(sizeText(r.nonCoercedSize, r.userDataBlockSize));
            text("\nCoerced size:      ");
            column25(sizeText(r.coercedSize, r.userDataBlockSize));
            text("Enclosure index:     ");
            number(r.enclIndex);
            textf("\n%s%-25d", "Path Count:        ", int(r.pathCount));
            text("Slot Number          ");
            number(r.slotNumber);
            printDriveProgress(r);
        }
        newline();
        newline();
    }
    delete[] list;
    return 0;
}

// A device id above 255 cannot be addressed by the one-byte target: nothing is sent and both counts
// show "---".
int AdpAllInOneLogCp::printDefectCounts(CpController* unit, u16 deviceId) {
    // Only tests that a provider exists; the reads below go through the controller.
    if (DataProvider::getInstance(-1) == nullptr) {
        printMessage(MSG_NO_DATA_PROVIDER, int(unitControllerNumber(unit)));
        return -1;
    }
    Controller* controller = unit->getController();
    u32 defects = 0;
    // The flag picks the list: false reads the primary defects, true the grown ones.
    int status = readDefectCount(controller, deviceId, false, &defects);
    if (status != 0) {
        // A failed primary read fills both columns at once, and the grown list is not asked for.
        textf("\n%-19s%-25s%-21s---", "Primary Defect:", "---", "Grown Defect:");
        return status;
    }
    textf("\n%-19s%-25d", "Primary Defect:", int(defects));
    status = readDefectCount(controller, deviceId, true, &defects);
    if (status != 0) {
        textf("%-21s---", "Grown Defect:");
    } else {
        textf("%-21s%-25d", "Grown Defect:", int(defects));
    }
    return status;
}
