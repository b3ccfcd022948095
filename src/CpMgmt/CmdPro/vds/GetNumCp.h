// -LDGetNum / -PDGetNum: the number of virtual drives or physical disks, printed and returned.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class GetNumCp : public CommandProcessor {
public:
    // The count (the run's exit code), -1 on failure, 0 for a command it does not serve.
    int process(CpController* unit, ParsedObject* parsed) override;
    ~GetNumCp() override {}

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
