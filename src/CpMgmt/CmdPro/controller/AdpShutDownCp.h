// -AdpShutDown: shuts the controller down.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class AdpShutDownCp : public CommandProcessor {
public:
    ~AdpShutDownCp() override {}

    // 0; the firmware status when the controller refuses; -1 without a parsed object or adapter.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
