// -PDOffline: sets each -PhysDrv drive offline; the first failure ends the command.
#include "CpMgmt/CmdPro/drives/PdOfflineCp.h"

#include "CpMgmt/CmdPro/drives/PdStateCp.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "wire/blocks/PdInfo.h"

int PdOfflineCp::process(CpController* unit, ParsedObject* parsed) {
    return setListedDrivesState(unit, parsed, PD_STATE_OFFLINE, MSG_PD_OFFLINE_DONE);
}

LEGACY_CP_REGISTRATION(PdOfflineCp, TOKEN_PDOFFLINE);
