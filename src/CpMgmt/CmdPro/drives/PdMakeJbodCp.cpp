// -PDMakeJBOD: makes each -PhysDrv drive a JBOD drive; the first failure ends the command.
#include "CpMgmt/CmdPro/drives/PdMakeJbodCp.h"

#include "CpMgmt/CmdPro/drives/PdStateCp.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "wire/blocks/PdInfo.h"

int PdMakeJbodCp::process(CpController* unit, ParsedObject* parsed) {
    return setListedDrivesState(unit, parsed, PD_STATE_SYSTEM, MSG_PD_MADE_JBOD);
}

LEGACY_CP_REGISTRATION(PdMakeJbodCp, TOKEN_PDMAKESYSTEM);
