// The run that the patrol-read sub-processors share: one row per patrol-read object of the command.
#include "CpMgmt/CmdPro/controller/PatrolReadRun.h"

#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"

int PatrolReadRun::runOnPatrolRead(CpController* unit, ParsedObject* parsed, const char* method,
                                   const std::function<Outcome(Adapter* adapter, int lastStatus)>& step) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    const RunOpening opening = {"Failed to get RAID Manager Instance", "Failed to communicate with the adapter.",
                                true, false};
    RunStart start;
    if (openRun(unit, command, opening, &start) != 0) {
        return -1;
    }
    json::Array failures, successes;
    int status = 0; // of the last call
    ObjectListView objects(command->getObjectList());
    for (u32 i = 0; i < objects.getCount(); ++i) {
        KeyValue* object = objects.getAt(i);
        if (object == nullptr || object->getKey() != TOKEN_PATROLREAD) {
            continue;
        }
        Outcome outcome = step(start.adapter, status);
        if (outcome.endRun) {
            setStatus(u32(outcome.status), std::string());
            return outcome.status;
        }
        if (!outcome.refused) {
            status = outcome.status;
        }
        json::Object row;
        fillMethodRow(start.controller, u32(outcome.status), method, outcome.text, row);
        (outcome.refused || outcome.status != 0 ? failures : successes).Insert(row);
    }
    return endWithRows(failures, successes, "Controller Properties");
}
