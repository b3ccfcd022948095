// /cx flush|flushcache: writes the controller cache and the drive caches to the media.
#include "CpMgmt/CmdPro/controller/FlushCacheCp.h"

#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "raid/Adapter.h"

FlushCacheCp::FlushCacheCp(unsigned short variant) : ObCliRootCp(variant) {}

int FlushCacheCp::process(CpController* unit, ParsedObject* parsed) {
    RunStart start;
    if (openRun(unit, parsedAs<CmdObject>(parsed), kAdapterRunOpening, &start) != 0) {
        return -1;
    }
    json::Array rows;
    return endWithOperation(start.adapter->flushCache(), "Cache Flush",
                            "Adapter and/or disk caches flushed successfully.", rows);
}

OBJECT_SYNTAX_CREATOR(FlushCacheCp)
