// -CfgLdAdd and -CfgSpanAdd: virtual drives on the listed drives.
#include "CpMgmt/CmdPro/config/CfgLdAddCp.h"

#include "CpMgmt/CmdPro/config/NewVdSettings.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TextUtil.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "wire/blocks/PdInfo.h"
#include "parsers/config/CfgAddParsedObject.h"
#include "raid/Adapter.h"
#include "core/EnclSlotId.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {

const u8 kLastPlainLevel = 9;
const int kSpannedNeedsTwoArrays = 30;
const int kSlicingUnsupported = 3;
const int kSpanSizesDiffer = 9;
const int kDriveNotFound = 12;
const int kNotPossible = 11;
const int kMissingPart = 3;
const int kDgLimitWithoutForce = 3;
const int kVdCountFull = 26;
// The backward-compatibility warning of a seventeenth virtual drive on a group.
const int kBeyond16VdsPerGroup = 2;
const u32 kVdDriveListCapacity = 32;
const u8 kNoAfterLd = 255;

// The result of each status of the drive-list classification; its message is MSG_CFG_MIXED_DRIVES - 1 +
// the status.
const int kClassifyResults[] = {11, 38, 3, 3, 3, 3, 3, 3, 9, 3, 3, 3};
const int kClassifyStatusCount = int(sizeof kClassifyResults / sizeof kClassifyResults[0]);

bool isShielded(u16 state) {
    return state == PD_STATE_UNCONFIGURED_SHIELDED || state == PD_STATE_HOT_SPARE_SHIELDED ||
           state == PD_STATE_CONFIGURED_SHIELDED;
}

} // namespace

bool CfgLdAddCp::isCreated(int result) {
    return result == 0 || result == -2 || result == -3;
}

int CfgLdAddCp::keepCreation(int result) {
    if (result == -2) {
        printMessage(MSG_OS_NOTIFY_FAILED);
    }
    return result == -3 ? -1 : result;
}

int CfgLdAddCp::requireFreshVdPossible(int number) {
    u8 possible = 0;
    int status = newvd::checkFreshVdPossible(raidManager, number, &possible);
    if (status == 0 && !possible) {
        printMessage(MSG_CONFIG_NOT_POSSIBLE, number);
        return kNotPossible;
    }
    return status;
}

int CfgLdAddCp::collectVdArrays(VdId* id, ArrayList<Array*>** out) {
    *out = nullptr;
    VirtualDisk* vd = nullptr;
    int status = raidManager->getVd(id, &vd);
    if (status != 0 || vd == nullptr) {
        return status != 0 ? status : kMissingPart;
    }
    ArrayList<Span*>* spans = nullptr;
    status = vd->getSpanList(&spans);
    if (status != 0 || spans == nullptr) {
        return status != 0 ? status : kMissingPart;
    }
    ArrayList<Array*>* arrays = new ArrayList<Array*>(4);
    for (u32 i = 0; i < spans->size(); ++i) {
        Array* array = nullptr;
        status = spans->get(i) ? spans->get(i)->getArray(&array) : -1;
        if (status != 0 || array == nullptr) {
            delete arrays;
            return status != 0 ? status : kMissingPart;
        }
        arrays->add(array);
    }
    *out = arrays;
    return 0;
}

CfgLdAddCp::~CfgLdAddCp() {
    deleteDriveLists();
}

void CfgLdAddCp::deleteDriveLists() {
    if (driveLists == nullptr) {
        return;
    }
    for (u32 i = 0; i < driveLists->size(); ++i) {
        delete driveLists->get(i);
    }
    delete driveLists;
    driveLists = nullptr;
}

int CfgLdAddCp::openCreation(CpController* unit, ParsedObject* parsedObject, CfgAddParsedObject** parsed) {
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
    if (!newvd::checkEncryptionForOemMode(adapter, po->encryptionType)) {
        return -1;
    }
    int status = newvd::checkPiSupport(adapter, po->getEnablePi());
    if (status != 0) {
        return status;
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
    if (allDrivesSsd && newvd::isMaximumPowerSave(powerSave)) {
        printMessage(MSG_TEXT, "Invalid power savings level input.\n");
        return -1;
    }
    return 0;
}

int CfgLdAddCp::buildDriveLists(CpController* unit, CfgAddParsedObject* parsed) {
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
            if (pd->getMediaType(&media) == 0 && media == newvd::kMediaSsd) {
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

int CfgLdAddCp::process(CpController* unit, ParsedObject* parsedObject) {
    CfgAddParsedObject* po = nullptr;
    int status = openCreation(unit, parsedObject, &po);
    if (po == nullptr || status != 0) {
        return po == nullptr ? -1 : status;
    }
    const int number = int(unitControllerNumber(unit));
    DiskGroup* group = nullptr;
    status = classifyDriveLists(&group);
    if (status != 0) {
        return status;
    }
    PdIdList* hotSpares = po->getHotSpareList();
    const bool withHotSpares = hotSpares != nullptr && hotSpares->size() > 0;
    u8 afterLd = po->getAfterLd();
    u32 created = 0;
    VdId* lastVd = nullptr;
    int result = 0;
    if (group == nullptr) {
        status = requireFreshVdPossible(number);
        if (status != 0) {
            return status;
        }
        status = createVdOnFreshDrives(unit, po, &lastVd);
        if (!isCreated(status)) {
            printMessage(MSG_CONFIGURE_FAILED, number);
            delete lastVd;
            return status;
        }
        result = keepCreation(status);
        created = 1;
        if (withHotSpares) {
            status = makeHotSpares(unit, hotSpares, lastVd);
            if (status != 0) {
                printMessage(MSG_CONFIGURE_FAILED, number);
                delete lastVd;
                return status;
            }
        }
    }
    SizeList* sizes = po->getSizeList();
    const u32 count = sizes != nullptr && sizes->size() > 0 ? sizes->size() : 1;
    for (u32 i = created; i < count; ++i) {
        if (i > 0) {
            raidManager->refresh();
            VirtualDisk* previous = nullptr;
            if (lastVd != nullptr && afterLd != kNoAfterLd && raidManager->getVd(lastVd, &previous) == 0 &&
                previous != nullptr) {
                afterLd = lastVd->getTargetId();
            }
            status = buildDriveLists(unit, po);
            if (status != 0) {
                printMessage(MSG_CONFIGURE_FAILED, number);
                result = status;
                break;
            }
            status = classifyDriveLists(&group);
            if (status != 0) {
                delete lastVd;
                return status;
            }
        }
        u8 possible = 0;
        status = raidManager->canAddVdOnDiskGroup(group, &possible);
        if (status == kBeyond16VdsPerGroup && !po->getForce()) {
            printMessage(MSG_VD_LIMIT_16_PER_DG, number);
            result = kDgLimitWithoutForce;
            break;
        }
        if (status == kVdCountFull) {
            result = kVdCountFull;
            break;
        }
        if (status != 0 && status != kBeyond16VdsPerGroup) {
            printMessage(MSG_CONFIGURE_FAILED, number);
            result = status;
            break;
        }
        if (!possible) {
            printMessage(MSG_CONFIG_NOT_POSSIBLE, number);
            result = kNotPossible;
            break;
        }
        delete lastVd;
        lastVd = nullptr;
        status = createVdOnFreeSpace(unit, po, group, &lastVd, u8(i), afterLd);
        if (!isCreated(status)) {
            printMessage(MSG_CONFIGURE_FAILED, number);
            result = status;
            break;
        }
        status = keepCreation(status);
        if (status != 0) {
            result = status;
        }
        if (i == 0 && withHotSpares) {
            status = makeHotSpares(unit, hotSpares, lastVd);
            if (status != 0) {
                printMessage(MSG_CONFIGURE_FAILED, number);
                result = status;
                break;
            }
        }
    }
    if (result == 0) {
        printMessage(MSG_CONFIGURED_ADAPTER, number);
    }
    delete lastVd;
    return result;
}

int CfgLdAddCp::classifyDriveLists(DiskGroup** group) {
    *group = nullptr;
    int status = raidManager->findDiskGroupForSpans(driveLists, group);
    if (status == 0) {
        return 0;
    }
    if (status < 1 || status > kClassifyStatusCount) {
        return status;
    }
    printMessage(MSG_CFG_MIXED_DRIVES - 1 + u32(status));
    return kClassifyResults[status - 1];
}

int CfgLdAddCp::makeHotSpares(CpController* unit, ArrayList<PdIdListObject*>* hotSpares, VdId* newVd) {
    if (hotSpares == nullptr || hotSpares->size() == 0) {
        return 0;
    }
    raidManager->refresh();
    ArrayList<Array*>* arrays = nullptr;
    int status = newVd == nullptr ? kMissingPart : collectVdArrays(newVd, &arrays);
    if (status != 0) {
        return status;
    }
    ArrayList<PhysicalDevice*> vdDrives(kVdDriveListCapacity);
    raidManager->getVdPds(&vdDrives, newVd->getTargetId());
    u16 reference = 0;
    if (vdDrives.size() > 0 && vdDrives.get(0) != nullptr) {
        vdDrives.get(0)->getSectorSize(&reference);
    }
    const int number = int(unitControllerNumber(unit));
    status = 0;
    for (u32 i = 0; i < hotSpares->size(); ++i) {
        u16 enclosure = hotSpares->get(i)->getEnclId();
        int found = resolveEnclosureId(unit, &enclosure);
        if (found != 0) {
            status = found;
            break;
        }
        EnclSlotId position(enclosure, hotSpares->get(i)->getSlot());
        const int slot = int(position.getSlot());
        PhysicalDevice* pd = raidManager->getPdBySlot(&position);
        if (pd == nullptr) {
            printMessage(MSG_NEWLINE);
            printMessage(MSG_NEWLINE);
            printMessage(MSG_PD_NOT_FOUND, number, u16ToText(enclosure), slot);
            printMessage(MSG_HOT_SPARE_RESULT, number, "Set", u16ToText(enclosure), slot, "Failed");
            noteRefusedChange();
            break;
        }
        u16 state = 0;
        if (pd->getFirmwareState(&state) == 0 && isShielded(state)) {
            printMessage(MSG_TEXT, "Cannot set a disk in Shielded state as hotspare.\n");
            status = -1;
            break;
        }
        u16 sector = 0;
        pd->getSectorSize(&sector);
        if (sector != reference) {
            printMessage(MSG_TEXT, "Block size mismatch: Cannot set a disk with different block size as hotspare.\n");
            status = -1;
            break;
        }
        status = pd->makeHotSpare(arrays, 1, 0);
        printMessage(MSG_HOT_SPARE_RESULT, number, "Set", u16ToText(enclosure), slot,
                     status == 0 ? "Success" : "Failed");
        if (status != 0) {
            break;
        }
    }
    delete arrays;
    return status;
}

LEGACY_CP_REGISTRATION(CfgLdAddCp, TOKEN_ADPCFGADD, TOKEN_ADPCFGSPANADD);
