// /cx resume patrolread: resumes a suspended patrol read.
#pragma once

#include "CpMgmt/CmdPro/controller/PatrolReadRun.h"

class ResumePatrolReadCp : public PatrolReadRun {
public:
    explicit ResumePatrolReadCp(unsigned short variant);
    ~ResumePatrolReadCp() override {}

    int process(CpController* unit, ParsedObject* parsed) override;
};
