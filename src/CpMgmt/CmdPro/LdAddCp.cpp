#include "CpMgmt/CmdPro/LdAddCp.h"

#include "CpMgmt/CpController.h"
#include "cmdline/TextUtil.h"
#include "core/Messages.h"
#include "fwdata/blocks/PdInfo.h"
#include "parsers/CfgAddParsedObject.h"
#include "raid/Adapter.h"
#include "raid/EnclSlotId.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

const u8 kMediaSsd = 1;
const u32 kOemModeDrive = 2;
const u8 kEncryptionFde = 1;
const u8 kEncryptionCtrlBased = 2;
const u8 kEncryptionSecure = 3;
const u8 kLastPlainLevel = 9;
const u8 kPowerSaveMaximum = 2;
const u8 kPowerSaveMaximumWithoutCaching = 6;
const int kSpannedNeedsTwoArrays = 30;
const int kSlicingUnsupported = 3;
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

int LdAddCp::openCreation(CpController* unit, ParsedObject* parsedObject, CfgAddParsedObject** parsed) {
    CfgAddParsedObject* po = parsedAs<CfgAddParsedObject>(parsedObject, unit, "CfgAddParsedObject *");
    *parsed = po;
    if (po == nullptr) {
        return -1;
    }
    allDrivesSsd = 0;
    raidManager = requireRaidManager(unit);
    if (raidManager == nullptr) {
        return -1;
    }
    raidManager->refresh();
    Adapter* adapter = requireAdapter(unit);
    if (adapter == nullptr) {
        return -1;
    }
    u32 oemMode = 0;
    adapter->getOemMode(&oemMode);
    u8 encryption = po->encryptionType;
    if (oemMode == kOemModeDrive ? (encryption == kEncryptionFde || encryption == kEncryptionCtrlBased)
                                 : encryption == kEncryptionSecure) {
        printMessage(MSG_TEXT, "Invalid input\n");
        return -1;
    }
    u8 piSupported = 0;
    int status = adapter->isPISupported(&piSupported);
    if (status != 0) {
        return status;
    }
    if (po->getEnablePi() && !piSupported) {
        printMessage(MSG_TEXT, "Adapter Doesn't support PI\n");
        return -1;
    }
    u32 spanCount = po->getSpanList() ? po->getSpanList()->size() : 0;
    if (po->raidLevel > kLastPlainLevel && spanCount < 2) {
        printMessage(MSG_SPANNED_NEEDS_TWO_ARRAYS);
        return kSpannedNeedsTwoArrays;
    }
    int number = int(unitControllerNumber(unit));
    if (po->getSizeList() && po->getSizeList()->size() > 0 && spanCount > 1) {
        u8 slicing = 0;
        adapter->isSlicingSpannedArraysSupported(&slicing);
        if (!slicing) {
            printMessage(MSG_SLICING_SPANNED_UNSUPPORTED, number);
            return kSlicingUnsupported;
        }
    }
    status = buildDriveLists(unit, po);
    if (status != 0) {
        printMessage(MSG_CONFIGURE_FAILED, number);
        return status;
    }
    u8 powerSave = po->getPowerSavePolicy();
    if (allDrivesSsd && (powerSave == kPowerSaveMaximum || powerSave == kPowerSaveMaximumWithoutCaching)) {
        printMessage(MSG_TEXT, "Invalid power savings level input.\n");
        return -1;
    }
    return 0;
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
