// /cx set termlog=on|off|offthisboot, /cx show termlog [type=config|contents] and /cx delete termlog:
// whether the battery keeps the firmware's terminal log, the log itself, and clearing it.
#pragma once

#include "CpMgmt/ObCliRootCp.h"

class TermLogCp : public ObCliRootCp {
public:
    explicit TermLogCp(unsigned short variant);
    ~TermLogCp() override {}

    int process(CpController* unit, ParsedObject* parsed) override;
};
