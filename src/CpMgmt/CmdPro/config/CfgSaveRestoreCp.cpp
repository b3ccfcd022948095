// -CfgSave and -CfgRestore: the controller's configuration to a file and back.
#include "CpMgmt/CmdPro/config/CfgSaveRestoreCp.h"

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/config/CfgSaveRestorePo.h"
#include "raid/RaidManager.h"

namespace {

// The unit's manager, refreshed; null after its message when there is none or the refresh fails.
RaidManager* refreshedManager(CpController* unit, int* status) {
    // The callers return the status without a message of their own, as one has been printed by
    // then. A missing manager gives -1, a failed refresh its own status.
    RaidManager* manager = requireRaidManager(unit);
    if (manager == nullptr) {
        *status = -1;
        return nullptr;
    }
    *status = manager->refresh();
    if (*status != 0) {
        printMessage(MSG_RM_INIT_FAILED, int(unitControllerNumber(unit)));
        return nullptr;
    }
    return manager;
}

} // namespace

int CfgSaveRestoreCp::process(CpController* unit, ParsedObject* parsed) {
    CfgSaveRestorePo* po = parsedAs<CfgSaveRestorePo>(parsed, unit, "CfgSaveRestorePo *");
    if (po == nullptr) {
        return -1;
    }
    // Both commands share one parsed type, so the command id alone decides the direction.
    switch (po->getCommandId()) {
    case TOKEN_ADPCFGSAVE:
        return save(unit, po);
    case TOKEN_ADPCFGRESTORE:
        return restore(unit, po);
    default:
        return 0;
    }
}

int CfgSaveRestoreCp::save(CpController* unit, CfgSaveRestorePo* po) {
    int status = 0;
    RaidManager* manager = refreshedManager(unit, &status);
    if (manager == nullptr) {
        return status;
    }
    // The manager's status is returned unchanged, so the caller can tell one save failure from
    // another.
    status = manager->saveConfig(po->getFileName().c_str());
    printMessage(status != 0 ? MSG_CONFIG_SAVE_FAILED : MSG_CONFIG_SAVED);
    return status;
}

int CfgSaveRestoreCp::restore(CpController* unit, CfgSaveRestorePo* po) {
    int status = 0;
    RaidManager* manager = refreshedManager(unit, &status);
    if (manager == nullptr) {
        return status;
    }
    // Unlike in save, the manager's status is dropped here and a failure comes back as -1.
    if (manager->restoreConfig(po->getFileName().c_str()) != 0) {
        printMessage(MSG_CONFIG_RESTORE_FAILED);
        return -1;
    }
    printMessage(MSG_CONFIG_RESTORED);
    return 0;
}

// Both tokens lead to this class. A further token also needs its own case in process, or the
// command would return 0 without doing anything.
LEGACY_CP_REGISTRATION(CfgSaveRestoreCp, TOKEN_ADPCFGSAVE, TOKEN_ADPCFGRESTORE);
