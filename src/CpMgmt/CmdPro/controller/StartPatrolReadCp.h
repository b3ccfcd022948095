// /cx start patrolread: starts a patrol read.
#pragma once

#include "CpMgmt/CmdPro/controller/PatrolReadRun.h"

class StartPatrolReadCp : public PatrolReadRun {
public:
    explicit StartPatrolReadCp(unsigned short variant);
    ~StartPatrolReadCp() override {}

    int process(CpController* unit, ParsedObject* parsed) override;
};
