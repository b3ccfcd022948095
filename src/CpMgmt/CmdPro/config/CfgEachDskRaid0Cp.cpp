// -CfgEachDskRaid0: a RAID 0 virtual drive on every unconfigured-good drive of its own.
#include "CpMgmt/CmdPro/config/CfgEachDskRaid0Cp.h"

#include <cstdio>

#include "CpMgmt/CmdPro/config/NewVdSettings.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TextUtil.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/config/CfgAddParsedObject.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/UnCfgdVdOnFreshPd.h"

namespace {

const int kNoDrive = 12;
const int kCannotPlan = 38;

// A line printed as it is, with its numbers.
void printLine(const char* format, int first, int second) {
    char text[128];
    std::snprintf(text, sizeof text, format, first, second);
    printMessage(MSG_TEXT, text);
}

void printDriveLine(const char* format, PhysicalDevice* pd) {
    u16 enclosure = 0;
    u8 slot = 0;
    pd->getEnclDeviceId(&enclosure);
    pd->getSlotNumber(&slot);
    printLine(format, int(enclosure), int(slot));
}

} // namespace

int CfgEachDskRaid0Cp::process(CpController* unit, ParsedObject* parsedObject) {
    CfgAddParsedObject* po = parsedAs<CfgAddParsedObject>(parsedObject, unit, "CfgAddParsedObject *");
    if (po == nullptr) {
        return -1;
    }
    raidManager = requireRaidManager(unit);
    if (raidManager == nullptr || raidManager->refresh() != 0) {
        return -1;
    }
    Adapter* adapter = requireAdapter(unit);
    if (adapter == nullptr) {
        return -1;
    }
    const int number = int(unitControllerNumber(unit));
    if (!newvd::checkEncryptionForOemMode(adapter, po->encryptionType)) {
        return -1;
    }
    List<PhysicalDevice*>* drives = nullptr;
    int status = raidManager->getUnconfiguredPdList(&drives);
    if (status != 0) {
        printMessage(MSG_OPERATION_FAILED, number, "to get unconfig pd list");
        return status;
    }
    if (drives == nullptr) {
        printMessage(MSG_OPERATION_FAILED, number, "creating pdListPtr");
        return kNoDrive;
    }
    if (drives->size() == 0) {
        printLine("\nThere is no configurable physical drive available on adapter %d.\n", number, 0);
        return kNoDrive;
    }
    u8 possible = 0;
    status = newvd::checkFreshVdPossible(raidManager, number, &possible);
    if (status != 0) {
        return status;
    }
    status = newvd::checkPiSupport(adapter, po->getEnablePi());
    if (status != 0) {
        return status;
    }
    u32 configured = 0;
    int result = 0;
    u32 i = 0;
    while (drives != nullptr && drives->size() > 0) {
        PhysicalDevice* pd = drives->get(i);
        bool skip = false;
        if (checkDrive(po, pd, &skip) != 0) {
            return -1;
        }
        if (!skip) {
            result = configureDrive(unit, po, pd);
            skip = result != 0 && result != -2;
            if (skip) {
                printDriveLine("Failed to configure physical device at Encl-%d:Slot-%d.\n", pd);
            }
        }
        if (skip) {
            if (++i >= drives->size()) {
                break;
            }
            continue;
        }
        printDriveLine("Configured physical device at Encl-%d:Slot-%d.\n", pd);
        if (result == -2) {
            printMessage(MSG_OS_NOTIFY_FAILED);
        }
        ++configured;
        raidManager->refresh();
        drives = nullptr;
        result = raidManager->getUnconfiguredPdList(&drives);
        if (result != 0 || drives == nullptr) {
            break;
        }
        if (drives->size() > 0) {
            u8 piMissing = 0;
            result = raidManager->canAddVdOnFreshPds(&possible, &piMissing);
            if (result != 0) {
                break;
            }
        }
        i = 0;
    }
    printLine("\n%d physical devices are Configured on adapter %d.\n", int(configured), number);
    return result;
}

int CfgEachDskRaid0Cp::checkDrive(CfgAddParsedObject* parsed, PhysicalDevice* pd, bool* skip) {
    u8 good = 0;
    if (pd == nullptr || pd->isUnconfiguredGood(&good) != 0 || !good) {
        *skip = true;
        return 0;
    }
    if (parsed->getEnablePi()) {
        u16 eligible = 0;
        if (pd->isPiEligible(&eligible) != 0) {
            return -1;
        }
        if (!eligible) {
            printMessage(MSG_TEXT, "PD Doesn't support PI\n");
            return -1;
        }
    }
    u8 media = 0;
    pd->getMediaType(&media);
    const u8 powerSave = parsed->getPowerSavePolicy();
    if (media == newvd::kMediaSsd && newvd::isMaximumPowerSave(powerSave)) {
        printDriveLine("Invalid power savings level input for physical device at Encl-%d:Slot-%d.\n", pd);
        noteRefusedChange();
        *skip = true;
    }
    return 0;
}

int CfgEachDskRaid0Cp::configureDrive(CpController* unit, CfgAddParsedObject* parsed, PhysicalDevice* pd) {
    UnCfgdVdOnFreshPd* plan = UnCfgdVdOnFreshPd::create(unit->getController());
    if (plan == nullptr) {
        return -1;
    }
    plan->setRaidLevel(0);
    List<PhysicalDevice*>* candidates = nullptr;
    plan->collectCandidates(&candidates);
    ArrayList<PhysicalDevice*> span(4);
    UnCfgdVdOnFreshPd::SpanList spans(4);
    int result = plan->checkPdMix(pd) && plan->canAddPd(pd) ? 0 : kCannotPlan;
    Adapter* adapter = nullptr;
    if (result == 0) {
        span.add(pd);
        if (raidManager->getAdapter(&adapter) != 0 || adapter == nullptr) {
            printMessage(MSG_ADAPTER_NOT_REACHED, int(unitControllerNumber(unit)));
            result = -1;
        }
    }
    u8 spinUpSupported = 0;
    if (result == 0 && adapter->isSetPowerStateForCfgSupported(&spinUpSupported) == 0 && spinUpSupported) {
        result = spinUpIfNeeded(pd);
    }
    if (result == 0) {
        u16 sectorSize = 0;
        pd->getSectorSize(&sectorSize);
        result = newvd::applyStripSize(this, plan, parsed, sectorSize);
    }
    if (result == 0) {
        spans.add(&span);
        *plan->getPdList() = &spans;
        newvd::applyPolicies(plan, parsed);
        if (parsed->encryptionType != newvd::kNotGiven) {
            plan->setEncryptionType(newvd::encryptionCode(parsed->encryptionType));
        }
        u8 media = 0;
        pd->getMediaType(&media);
        anyDriveSsd = media == newvd::kMediaSsd ? 1 : 0;
        result = newvd::applyDriveWriteCache(adapter, plan, anyDriveSsd);
    }
    if (result == 0) {
        plan->setEnablePi(newvd::piSetting(parsed->getEnablePi()));
        u64 size = 0;
        pd->getCoercedSize(&size);
        newvd::setActualSize(plan, size);
        result = raidManager->addVdFromFreshPlan(plan);
        VdIdZed* id = nullptr;
        plan->getNewVdId(&id);
        if (id != nullptr && result == 0) {
            printMessage(MSG_CREATED_VD, int(unitControllerNumber(unit)), int(id->getTargetId()));
        }
        if (id != nullptr && parsed->getCache()) {
            // The drive stays made; the association it was asked for is not.
            const int associated =
                newvd::associateWithSsdCache(raidManager, int(parsed->getAdapter()), id->getTargetId());
            if (associated != 0) {
                noteRefusedChange(associated);
            }
        }
        delete id;
    }
    *plan->getPdList() = nullptr;
    delete plan;
    return result;
}

int CfgEachDskRaid0Cp::spinUpIfNeeded(PhysicalDevice* pd) {
    u16 enclosure = 0;
    u8 slot = 0;
    u16 power = 0;
    pd->getEnclDeviceId(&enclosure);
    pd->getSlotNumber(&slot);
    int status = pd->getPowerState(&power);
    if (status != 0 || power == 0) {
        return status;
    }
    printMessage(MSG_PD_SPIN_UP_STARTED, u16ToText(enclosure), int(slot));
    status = pd->spinUp();
    if (status != 0) {
        printMessage(MSG_PD_SPIN_UP_FAILED, u16ToText(enclosure), int(slot));
        return status;
    }
    printMessage(MSG_PD_SPIN_UP_DONE, u16ToText(enclosure), int(slot));
    return 0;
}

LEGACY_CP_REGISTRATION(CfgEachDskRaid0Cp, TOKEN_ADPCFGEACHDSKRAID0);
