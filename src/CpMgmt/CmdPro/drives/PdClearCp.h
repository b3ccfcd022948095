// -PDClear -Start|-Stop|-ShowProg|-ProgDsply: starts or stops clearing each listed drive, or shows its
// clear progress. The first failure ends the command.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class PdClearCp : public CommandProcessor {
public:
    ~PdClearCp() override {}

    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
