// /cx suspend patrolread: suspends the running patrol read.
#pragma once

#include "CpMgmt/CmdPro/controller/PatrolReadRun.h"

class SuspendPatrolReadCp : public PatrolReadRun {
public:
    explicit SuspendPatrolReadCp(unsigned short variant);
    ~SuspendPatrolReadCp() override {}

    int process(CpController* unit, ParsedObject* parsed) override;
};
