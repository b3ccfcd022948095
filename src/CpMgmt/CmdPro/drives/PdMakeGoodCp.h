// -PDMakeGood [-Force]: makes each -PhysDrv drive unconfigured good; a JBOD drive only with -Force.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class PdMakeGoodCp : public CommandProcessor {
public:
    ~PdMakeGoodCp() override {}
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
