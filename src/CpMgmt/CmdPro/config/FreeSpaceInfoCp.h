// -CfgFreeSpaceinfo: the free extents of every span of every drive group, with their data capacity.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class FreeSpaceInfoCp : public CommandProcessor {
public:
    ~FreeSpaceInfoCp() override {}

    // 0 after the whole report; -1 or the failing status where it stopped.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
