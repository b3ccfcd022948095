// /cx suspend patrolread: suspends the running patrol read.
#pragma once

#include "CpMgmt/CmdPro/controller/PatrolReadRun.h"

class SusCtrP : public PatrolReadRun {
public:
    explicit SusCtrP(unsigned short variant);
    ~SusCtrP() override {}

    int process(CpController* unit, ParsedObject* parsed) override;
};
