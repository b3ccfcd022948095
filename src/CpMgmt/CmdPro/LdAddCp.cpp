#include "CpMgmt/CmdPro/LdAddCp.h"

#include "CpMgmt/CpController.h"
#include "cmdline/TextUtil.h"
#include "core/Messages.h"
#include "fwdata/blocks/PdInfo.h"
#include "parsers/CfgAddParsedObject.h"
#include "raid/EnclSlotId.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

const u8 kMediaSsd = 1;
const int kSpanSizesDiffer = 9;
const int kDriveNotFound = 12;

bool isShielded(u16 state) {
    return state == PD_STATE_UNCONFIGURED_SHIELDED || state == PD_STATE_HOT_SPARE_SHIELDED ||
           state == PD_STATE_CONFIGURED_SHIELDED;
}

} // namespace

LdAddCp::~LdAddCp() {
    deleteDriveLists();
}

void LdAddCp::deleteDriveLists() {
    if (driveLists == nullptr) {
        return;
    }
    for (u32 i = 0; i < driveLists->size(); ++i) {
        delete driveLists->get(i);
    }
    delete driveLists;
    driveLists = nullptr;
}

int LdAddCp::buildDriveLists(CpController* unit, CfgAddParsedObject* parsed) {
    deleteDriveLists();
    allDrivesSsd = 0;
    anyDriveSsd = 0;
    SpanList* spans = parsed ? parsed->getSpanList() : nullptr;
    RaidManager* manager = unitRaidManager(unit);
    if (spans == nullptr || manager == nullptr) {
        return -1;
    }
    driveLists = new PdSpanList(4);
    for (u32 s = 0; s < spans->size(); ++s) {
        PdIdList* span = spans->get(s);
        if (s > 0 && span->size() != spans->get(s - 1)->size()) {
            return kSpanSizesDiffer;
        }
        ArrayList<PhysicalDevice*>* drives = new ArrayList<PhysicalDevice*>(4);
        u32 ssdCount = 0;
        for (u32 d = 0; d < span->size(); ++d) {
            u16 enclosure = span->get(d)->getEnclId();
            int status = resolveEnclosureId(unit, &enclosure);
            if (status != 0) {
                delete drives;
                return status;
            }
            EnclSlotId position(enclosure, span->get(d)->getSlot());
            PhysicalDevice* pd = manager->getPdBySlot(&position);
            if (pd == nullptr) {
                printMessage(MSG_DEVICE_NOT_DISK, u16ToText(enclosure), int(position.getSlot()));
                delete drives;
                return kDriveNotFound;
            }
            u8 media = 0;
            if (pd->getMediaType(&media) == 0 && media == kMediaSsd) {
                ++ssdCount;
            }
            u16 state = 0;
            if (pd->getFirmwareState(&state) == 0 && isShielded(state)) {
                printMessage(MSG_TEXT, "Cannot create configuration with disks in Shielded state. \n");
                delete drives;
                return -1;
            }
            drives->add(pd);
        }
        if (ssdCount > 0) {
            anyDriveSsd = 1;
        }
        // The last span decides.
        allDrivesSsd = ssdCount > 0 && ssdCount == span->size() ? 1 : 0;
        driveLists->add(drives);
    }
    return 0;
}
