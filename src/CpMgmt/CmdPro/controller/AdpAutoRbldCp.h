// -AdpAutoRbld: switches automatic rebuild in the controller properties, or shows it.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class AdpAutoRbldCp : public CommandProcessor {
public:
    ~AdpAutoRbldCp() override {}

    // 0, or -1 when the setting cannot be read or written or the action is unknown.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
