#include "CpMgmt/CmdPro/FlushCacheCp.h"

#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "raid/Adapter.h"

FlushCacheCp::FlushCacheCp(unsigned short variant) : ObCliRootCp(variant) {}

int FlushCacheCp::process(CpController* unit, ParsedObject* parsed) {
    RunStart start;
    const RunOpening opening = {"Failed to get RAID Manager Instance.",
                                "Failed to communicate with the adapter.", false, false};
    if (openRun(unit, parsedAs<CmdObject>(parsed), opening, &start) != 0) {
        return -1;
    }
    json::Array rows;
    return endWithOperation(start.adapter->flushCache(), "Cache Flush",
                            "Adapter and/or disk caches flushed successfully.", rows);
}

OBJECT_SYNTAX_CREATOR(FlushCacheCp)
