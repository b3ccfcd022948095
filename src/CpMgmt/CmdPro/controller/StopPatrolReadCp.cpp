// /cx stop patrolread: stops a running patrol read.
#include "CpMgmt/CmdPro/controller/StopPatrolReadCp.h"

#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "raid/Adapter.h"

StopPatrolReadCp::StopPatrolReadCp(unsigned short variant) : PatrolReadRun(variant) {}

int StopPatrolReadCp::process(CpController* unit, ParsedObject* parsed) {
    return runOnPatrolRead(unit, parsed, "Stop PatrolRead", [](Adapter* adapter, int lastStatus) {
        // The code of the refusal row is that of an earlier stop of the command.
        if (adapter->getPrState() == 0) {
            return Outcome::refusal(lastStatus, "Patrol Read not in progress");
        }
        int status = adapter->stopPatrolRead();
        return Outcome::done(status, status == 0 ? "Success" : "stopPr failed");
    });
}

OBJECT_SYNTAX_CREATOR(StopPatrolReadCp)
