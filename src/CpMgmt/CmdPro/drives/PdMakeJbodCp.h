// -PDMakeJBOD: makes each -PhysDrv drive a JBOD drive; the first failure ends the command.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class PdMakeJbodCp : public CommandProcessor {
public:
    ~PdMakeJbodCp() override {}
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
