// /cx start patrolread: starts a patrol read.
#pragma once

#include "CpMgmt/CmdPro/controller/PatrolReadRun.h"

class StrtCtrP : public PatrolReadRun {
public:
    explicit StrtCtrP(unsigned short variant);
    ~StrtCtrP() override {}

    int process(CpController* unit, ParsedObject* parsed) override;
};
