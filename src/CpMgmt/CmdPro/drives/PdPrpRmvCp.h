// -PdPrpRmv [-UnDo]: spins the listed drives down for removal, or up again. The first failure ends the
// command; drives before it keep their new state.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class PdPrpRmvCp : public CommandProcessor {
public:
    ~PdPrpRmvCp() override {}

    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
