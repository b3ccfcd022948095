// -PDOffline: sets each -PhysDrv drive offline; the first failure ends the command.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class PdOfflineCp : public CommandProcessor {
public:
    ~PdOfflineCp() override {}
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
