// -AdpFacDefSet: restores the controller's factory default settings.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class AdpFacDefSetCp : public CommandProcessor {
public:
    ~AdpFacDefSetCp() override {}

    // The firmware status of the command; -1 without a parsed object or adapter.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
