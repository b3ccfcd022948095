// -LDSetPowerPolicy: the power-saving policy of the listed virtual drives.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class LdPowerPolicyCp : public CommandProcessor {
public:
    ~LdPowerPolicyCp() override {}

    // The status of the last commit (0 when none ran), or -1 when a check or a drive step fails.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
