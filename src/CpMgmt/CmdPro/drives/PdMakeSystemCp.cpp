/*
 * Puts each listed drive into the system (JBOD) state. The work is left to setListedDrivesState,
 * which receives the target state and the success message; the rest ties the command to its token.
 */
#include "CpMgmt/CmdPro/drives/PdMakeSystemCp.h"

#include "CpMgmt/CmdPro/drives/PdStateCp.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "fwdata/blocks/PdInfo.h"

int PdMakeSystemCp::process(CpController* unit, ParsedObject* parsed) {
    return setListedDrivesState(unit, parsed, PD_STATE_SYSTEM, MSG_PD_MADE_JBOD);
}

ArrayList<unsigned short>* PdMakeSystemCp::getTokens() {
    return newIdList({TOKEN_PDMAKESYSTEM}, 1);
}

CommandProcessor* PdMakeSystemCp::create(unsigned short variant) {
    return createForVariantZero<PdMakeSystemCp>(variant);
}

static CpRegistration<PdMakeSystemCp> pdMakeSystemCpRegistration;
