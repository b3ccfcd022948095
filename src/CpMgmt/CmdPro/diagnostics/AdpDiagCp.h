// -AdpDiag [s]: runs the controller's self-diagnostic for s seconds (at most 180).
#pragma once

#include "CpMgmt/CommandProcessor.h"

class AdpDiagCp : public CommandProcessor {
public:
    ~AdpDiagCp() override {}

    // The diagnostic's firmware status; -1 without a parsed object or adapter, or above 180 seconds.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
