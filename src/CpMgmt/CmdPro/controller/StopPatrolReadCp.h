// /cx stop patrolread: stops a running patrol read.
#pragma once

#include "CpMgmt/CmdPro/controller/PatrolReadRun.h"

class StopPatrolReadCp : public PatrolReadRun {
public:
    explicit StopPatrolReadCp(unsigned short variant);
    ~StopPatrolReadCp() override {}

    int process(CpController* unit, ParsedObject* parsed) override;
};
