// /cx resume patrolread: resumes a suspended patrol read.
#pragma once

#include "CpMgmt/CmdPro/controller/PatrolReadRun.h"

class ResCtrP : public PatrolReadRun {
public:
    explicit ResCtrP(unsigned short variant);
    ~ResCtrP() override {}

    int process(CpController* unit, ParsedObject* parsed) override;
};
