// /cx start patrolread: starts a patrol read.
#include "CpMgmt/CmdPro/controller/StartPatrolReadCp.h"

#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "raid/Adapter.h"

// Hands runOnPatrolRead a callback that sends the start command and turns its status into an
// Outcome.
StartPatrolReadCp::StartPatrolReadCp(unsigned short variant) : PatrolReadRun(variant) {}

int StartPatrolReadCp::process(CpController* unit, ParsedObject* parsed) {
    return runOnPatrolRead(unit, parsed, "Start PatrolRead", [this](Adapter* adapter, int) {
        int status = adapter->startPatrolRead();
        if (status == 0) {
            return Outcome::done(0, "Success");
        }
        // The firmware's own text explains the failure when there is one; the fixed text stands in
        // when it is empty.
        std::string text = getFwStatusText(status);
        return Outcome::done(status, text.empty() ? "startPr failed" : text);
    });
}

OBJECT_SYNTAX_CREATOR(StartPatrolReadCp)
