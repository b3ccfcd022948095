// /cx suspend patrolread: suspends the running patrol read.
#include "CpMgmt/CmdPro/controller/SuspendPatrolReadCp.h"

#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "raid/Adapter.h"

// Hands runOnPatrolRead a callback that asks whether background operations can be suspended and
// sends the suspend command only if so.
SuspendPatrolReadCp::SuspendPatrolReadCp(unsigned short variant) : PatrolReadRun(variant) {}

int SuspendPatrolReadCp::process(CpController* unit, ParsedObject* parsed) {
    return runOnPatrolRead(unit, parsed, "Suspend PatrolRead", [](Adapter* adapter, int) {
        u8 allowed = 0;
        int status = adapter->isSuspendResumeBgOpsSupported(&allowed);
        if (status != 0) {
            return Outcome::end(status);
        }
        // Only the value 1 permits it; an answer left at its initial 0 is refused, with code 0 in
        // the outcome.
        if (allowed != 1) {
            return Outcome::refusal(0, "Not Supported");
        }
        status = adapter->suspendPatrolRead();
        return Outcome::done(status, status == 0 ? "Success" : "suspendPr failed");
    });
}

OBJECT_SYNTAX_CREATOR(SuspendPatrolReadCp)
