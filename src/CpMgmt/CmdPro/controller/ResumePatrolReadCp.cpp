// /cx resume patrolread: resumes a suspended patrol read.
#include "CpMgmt/CmdPro/controller/ResumePatrolReadCp.h"

#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "raid/Adapter.h"

ResumePatrolReadCp::ResumePatrolReadCp(unsigned short variant) : PatrolReadRun(variant) {}

int ResumePatrolReadCp::process(CpController* unit, ParsedObject* parsed) {
    return runOnPatrolRead(unit, parsed, "Resume PatrolRead", [](Adapter* adapter, int) {
        u8 allowed = 0;
        int status = adapter->isSuspendResumeBgOpsSupported(&allowed);
        if (status != 0) {
            return Outcome::end(status);
        }
        if (allowed == 0) {
            return Outcome::refusal(0, "Not Supported");
        }
        status = adapter->resumePatrolRead();
        return Outcome::done(status, status == 0 ? "Success" : "resumePr failed");
    });
}

OBJECT_SYNTAX_CREATOR(ResumePatrolReadCp)
