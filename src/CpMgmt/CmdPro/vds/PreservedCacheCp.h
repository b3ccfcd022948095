// /cx show preservedcache and /cx/vx delete preservedcache [force]: the virtual drives whose cache the
// controller keeps, and discarding it (deleting an offline drive with force).
#pragma once

#include "CpMgmt/ObCliRootCp.h"

class PreservedCacheCp : public ObCliRootCp {
public:
    explicit PreservedCacheCp(unsigned short variant);
    ~PreservedCacheCp() override {}

    int process(CpController* unit, ParsedObject* parsed) override;

private:
    void showRows(Adapter* adapter, List<VirtualDisk*>* list, u64 map);
    int discard(RaidManager* manager, Adapter* adapter, List<VirtualDisk*>* list, u64 map, ObjectListView& objects);
};
