// -PhyErrorCounters: the error counters of each phy of the controller, up to the first disabled phy.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class AdpPhyErrorCountersCp : public CommandProcessor {
public:
    ~AdpPhyErrorCountersCp() override {}

    // 0 (also when a disabled phy ends the listing); -1 without the manager, its refresh or the adapter;
    // else the status of a failed phy read.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
