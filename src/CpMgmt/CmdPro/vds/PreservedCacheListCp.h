// -GetPreservedCacheList: the virtual drives (and missing target ids) whose cache the controller keeps.
#pragma once

#include "CpMgmt/CommandProcessor.h"

// The opening of both preserved-cache commands: the manager, the adapter and the map of target ids with
// preserved cache. True to go on; false when the command ends with *result (nothing preserved: 0).
bool openPreservedCache(CpController* unit, RaidManager** manager, Adapter** adapter, u64* map, int* result);
// Whether target id t has preserved cache in the map.
inline bool hasPreservedCache(u64 map, u32 t) {
    return t < 64 && ((map >> t) & 1) != 0;
}

class PreservedCacheListCp : public CommandProcessor {
public:
    int process(CpController* unit, ParsedObject* parsed) override;
    ~PreservedCacheListCp() override {}

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
