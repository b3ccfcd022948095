// The base of every command processor and the creator functor its registries keep.
#include "CpMgmt/CommandProcessor.h"

#include "CpMgmt/CpController.h"
#include "core/Messages.h"
#include "wire/FwOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "core/EnclSlotId.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

u8 unitControllerNumber(CpController* unit) {
    Controller* controller = unit ? unit->getController() : nullptr;
    ControllerId* id = controller ? controller->getControllerId() : nullptr;
    return id ? id->getIndex() : ADAPTER_NONE;
}

RaidManager* unitRaidManager(CpController* unit) {
    Controller* controller = unit ? unit->getController() : nullptr;
    return controller ? RaidManager::getInstance(controller) : nullptr;
}

RaidManager* requireRaidManager(CpController* unit) {
    RaidManager* manager = unitRaidManager(unit);
    if (!manager) {
        printMessage(MSG_NO_RAID_MANAGER, int(unitControllerNumber(unit)));
    }
    return manager;
}

int requireRefreshedManager(CpController* unit, RaidManager** manager) {
    *manager = requireRaidManager(unit);
    if (!*manager) {
        return -1;
    }
    const int status = (*manager)->refresh();
    if (status != 0) {
        printMessage(MSG_RM_INIT_FAILED, int(unitControllerNumber(unit)));
    }
    return status;
}

int requireDiskGroups(CpController* unit, List<DiskGroup*>** groups) {
    RaidManager* manager = nullptr;
    int status = requireRefreshedManager(unit, &manager);
    if (status != 0) {
        return status;
    }
    *groups = nullptr;
    status = manager->getDiskGroupList(groups);
    if (status != 0 || *groups == nullptr) {
        printMessage(MSG_DG_LIST_FAILED);
        return status != 0 ? status : -1;
    }
    return 0;
}

Adapter* requireAdapter(CpController* unit) {
    RaidManager* manager = requireRaidManager(unit);
    if (!manager) {
        return nullptr;
    }
    Adapter* adapter = nullptr;
    if (manager->getAdapter(&adapter) != 0 || !adapter) {
        printMessage(MSG_ADAPTER_NOT_REACHED, int(unitControllerNumber(unit)));
        return nullptr;
    }
    return adapter;
}

Adapter* requireRefreshedAdapter(CpController* unit, RaidManager** manager) {
    RaidManager* own = requireRaidManager(unit);
    if (!own) {
        return nullptr;
    }
    own->refresh();
    if (manager) {
        *manager = own;
    }
    return requireAdapter(unit);
}

u8 vdTargetId(VirtualDisk* vd) {
    VdId* id = vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
    return id ? id->getTargetId() : 0xFF;
}

VirtualDisk* findVdByTarget(List<VirtualDisk*>* list, u8 targetId) {
    for (u32 i = 0; list != nullptr && i < list->size(); ++i) {
        VirtualDisk* vd = list->get(i);
        VdId* id = vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
        if (id != nullptr && id->getTargetId() == targetId) {
            return vd;
        }
    }
    return nullptr;
}

VdId* findVdIdByTarget(List<VirtualDisk*>* list, u8 targetId) {
    VirtualDisk* vd = findVdByTarget(list, targetId);
    return vd ? static_cast<VdId*>(vd->getId()) : nullptr;
}

int waitForSpinUp(RaidManager* manager, ArrayList<ArrayList<PhysicalDevice*>*>* spans) {
    // Busy answers, 5 seconds apart, before the spin-up gives up: ten minutes.
    const u32 kMaxBusyAnswers = 120;
    u32 spunUp = 0;
    u32 spunDown = 0; // set by the first call, which collects the drives
    bool firstTime = true;
    for (u32 answers = 1;; ++answers) {
        const int status = manager->spinUpPds(spans, &spunUp, &spunDown);
        if (status == 0 && spunDown == 0) {
            return 0;
        }
        if (status == 0) {
            if (spunUp == spunDown) {
                printMessage(MSG_SPIN_UP_DONE, int(spunUp));
                return 0;
            }
            printMessage(MSG_SPIN_UP_PARTIAL, int(spunUp), int(spunDown));
            printMessage(MSG_SPIN_UP_FAILED);
            return -1;
        }
        const bool busy = status == kFwStatusSpinUpBusy || status == kFwStatusSpinUpWait;
        if (!busy || answers >= kMaxBusyAnswers) {
            printMessage(MSG_SPIN_UP_FAILED);
            return status;
        }
        if (status == kFwStatusSpinUpWait) {
            printMessage(MSG_SPIN_UP_OTHER_SET);
            continue;
        }
        if (firstTime) {
            printMessage(MSG_SPIN_UP_STARTED);
            firstTime = false;
        }
        printMessage(MSG_SPIN_UP_SO_FAR, int(spunDown), int(spunUp));
    }
}

void reportCastFailure(CpController* unit, const char* typeText) {
    printMessage(MSG_CAST_FAILED, int(unitControllerNumber(unit)), typeText);
}

int CommandProcessor::resolveEnclosureId(CpController* unit, u16* enclosureId) {
    if (!unit || !unit->getController() || !enclosureId) {
        return -1;
    }
    RaidManager* manager = requireRaidManager(unit);
    if (!manager) {
        return -1;
    }
    if (*enclosureId != kEnclosureAsked) {
        return 0;
    }
    u16 sole = 0;
    int answer = manager->getSoleEnclId(&sole);
    if (answer == 0) {
        *enclosureId = sole;
    } else if (answer == 1) {
        printMessage(MSG_ENCL_MULTIPLE);
    } else if (answer == 2) {
        printMessage(MSG_ENCL_DIRECT_DRIVE);
    }
    return answer;
}

bool isAcceptedVariant(ArrayList<unsigned short>& variants, unsigned short variant) {
    if (variants.size() == 0) {
        variants.add(0);
    }
    for (u32 i = 0; i < variants.size(); ++i) {
        if (variants.get(i) == variant) {
            return true;
        }
    }
    return false;
}
