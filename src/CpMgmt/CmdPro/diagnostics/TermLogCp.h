// /cx set termlog=on|off|offthisboot, /cx show termlog [type=config|contents] and /cx delete termlog:
// whether the battery keeps the firmware's terminal log, the log itself, and clearing it.
#pragma once

#include "CpMgmt/ObCliRootCp.h"

class TrmLgCP : public ObCliRootCp {
public:
    explicit TrmLgCP(unsigned short variant);
    ~TrmLgCP() override {}

    int process(CpController* unit, ParsedObject* parsed) override;
};
