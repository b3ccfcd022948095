// /cx stop patrolread: stops a running patrol read.
#pragma once

#include "CpMgmt/CmdPro/controller/PatrolReadRun.h"

class StopCtrP : public PatrolReadRun {
public:
    explicit StopCtrP(unsigned short variant);
    ~StopCtrP() override {}

    int process(CpController* unit, ParsedObject* parsed) override;
};
