// -PDOnline, -PdMarkMissing, -PdGetMissing and -PdLocate: bring each -PhysDrv drive online, mark it missing.
#include "CpMgmt/CmdPro/drives/PdOnlineCp.h"

#include <algorithm>
#include <memory>

#include "CpMgmt/CmdPro/drives/PdStateCp.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "fwdata/ConfigView.h"
#include "fwdata/FwRead.h"
#include "parsers/drives/PdOnLnParser.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/PdInfo.h"

int PdOnlineCp::process(CpController* unit, ParsedObject* parsed) {
    RaidManager* manager = nullptr;
    PdOnLineParsedObject* po =
        parsedWithManager<PdOnLineParsedObject>(parsed, unit, "PdOnLineParsedObject *", &manager);
    if (po == nullptr) {
        return -1;
    }
    const u8 operation = po->getOperation();
    // Listing works on the whole configuration and not on named drives, so it branches off before
    // the drive loop.
    if (operation == PdOnLineParsedObject::GET_MISSING) {
        return listMissing(unit);
    }
    const int adapter = po->getAdapter();
    const u8 stop = po->getLocateStop();
    return forEachListedDrive(
        unit, manager, adapter, po->drives, [&](PhysicalDevice* pd, const char* encl, u8 slot) {
            int status = 0;
            if (operation == PdOnLineParsedObject::LOCATE) {
                // 0 starts and 1 stops the indication; any other value gives -1 and the failure
                // message without a call to the drive.
                status = stop == 0 ? pd->startLocate(0) : stop == 1 ? pd->stopLocate() : -1;
                if (status != 0) {
                    printMessage(MSG_PD_LOCATE_FAILED, adapter, encl, int(slot));
                } else {
                    printMessage(stop == 0 ? MSG_PD_LOCATE_STARTED : MSG_PD_LOCATE_STOPPED, adapter, encl,
                                 int(slot));
                }
                return status;
            }
            const bool online = operation == PdOnLineParsedObject::ONLINE;
            // Listing and locating have already left by here, so everything except ONLINE ends in
            // markMissing.
            status = online ? pd->setFirmwareState(PD_STATE_ONLINE) : pd->markMissing();
            if (status != 0) {
                printMessage(MSG_PD_STATE_CHANGE_FAILED, adapter, encl, int(slot));
            } else {
                printMessage(online ? MSG_PD_ONLINE_DONE : MSG_PD_MARKED_MISSING, encl, int(slot));
            }
            return status;
        });
}

namespace {

// Length of the configuration record from its header; 0 without logical drives (nothing is listed).
u32 lengthWithLds(const u8* first, u32) {
    const ConfigHead* header = reinterpret_cast<const ConfigHead*>(first);
    return header->ldCount == 0 ? 0 : ConfigView::recordsLength(*header);
}

} // namespace

// Reads the configuration straight from the controller and walks each array's rows in order,
// printing one line for each row without a device.
int PdOnlineCp::listMissing(CpController* unit) {
    Controller* controller = unit ? unit->getController() : nullptr;
    u8* data = nullptr;
    u32 length = 0;
    if (controller == nullptr ||
        ConfigView::readInTwoSteps(controller, kOpConfigRead, 0, &lengthWithLds, &data, &length) != 0) {
        return -1;
    }
    // Takes ownership so that the buffer is freed on every return. The view below reads from the
    // same bytes, so this owner has to live as long as the view.
    std::unique_ptr<u8[]> kept(data);
    ConfigView config(data);
    if (config.ldCount() == 0) {
        return 0;
    }
    // The counts are bounded by the bytes read.
    const u32 arrays = std::min<u32>(config.arrayCount(), (length - kConfigHeaderSize) / kArrayRecordSize);
    const int number = unitControllerNumber(unit);
    u32 found = 0;
    for (u32 a = 0; a < arrays; ++a) {
        const ArrayRecord* record = config.array(a);
        // The count comes from the record and is capped at kMaxArrayDrives, so that a larger one
        // cannot lead the loop past that many rows.
        const u32 rows = std::min<u32>(record->numDrives, kMaxArrayDrives);
        for (u32 r = 0; r < rows; ++r) {
            // A row that holds a real device id is occupied; kNoDevice marks the missing one.
            if (record->drives[r].deviceId != kNoDevice) {
                continue;
            }
            // The header waits for the first missing row. The same counter numbers the rows from
            // 0, so it is raised only after the row is printed.
            if (found == 0) {
                printMessage(MSG_MISSING_PD_HEADER, number);
            }
            // The shift divides by 2048, which gives megabytes when the size counts 512-byte
            // sectors: 2097152 becomes 1024. It is done before the cast to 32 bits, so the high
            // bits of a large size are not cut off first.
            printMessage(MSG_MISSING_PD_ROW, int(found), int(a), int(r),
                         static_cast<unsigned long>(u32(record->size >> 11)));
            ++found;
        }
    }
    // Reached only when logical drives exist, so this line means that the arrays were looked
    // through and no row was missing.
    if (found == 0) {
        printMessage(MSG_NO_MISSING_PD, number);
    }
    return 0;
}

LEGACY_CP_REGISTRATION(PdOnlineCp, TOKEN_PDONLINE);
