// The battery summary lines, shared by the battery show and the controller show.
#include "CpMgmt/CmdPro/battery/BbuSummary.h"

#include "CpMgmt/CmdPro/battery/ShowBbuCp.h"
#include "cmdline/TokenCodes.h"

int addBbuSummaryTo(CpController* unit, json::Object& target, bool* endedEarly) {
    ShowBbuCp battery(TOKEN_SHOW);
    const int status = battery.showBbuSummary(unit, target);
    *endedEarly = battery.hasEndedEarly();
    return status;
}
