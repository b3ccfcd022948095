// -DiscardPreservedCache -Lx|-L0,1,2|-Lall [-force]: lifts blocked access, discards the preserved cache
// of the listed drives and, with -force, deletes the offline ones.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class DiscardPreservedCacheCp : public CommandProcessor {
public:
    int process(CpController* unit, ParsedObject* parsed) override;
    ~DiscardPreservedCacheCp() override {}

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
