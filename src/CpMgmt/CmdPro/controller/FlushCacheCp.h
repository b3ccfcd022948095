// /cx flush|flushcache: writes the controller cache and the drive caches to the media.
#pragma once

#include "CpMgmt/ObCliRootCp.h"

class FlushCacheCp : public ObCliRootCp {
public:
    explicit FlushCacheCp(unsigned short variant);
    ~FlushCacheCp() override {}

    int process(CpController* unit, ParsedObject* parsed) override;
};
