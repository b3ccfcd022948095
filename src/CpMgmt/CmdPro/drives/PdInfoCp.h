// -pdInfo: the full legacy report of every drive named in the -PhysDrv list.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class PdInfoCp : public CommandProcessor {
public:
    int process(CpController* unit, ParsedObject* parsed) override;
    ~PdInfoCp() override {}

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
