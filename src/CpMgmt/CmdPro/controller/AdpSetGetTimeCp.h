// -AdpGetTime prints the controller clock; -AdpSetTime sets it to the date and time given.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class AdpSetGetTimeCp : public CommandProcessor {
public:
    ~AdpSetGetTimeCp() override {}

    // The firmware status of the read or write; -1 without a parsed object or adapter.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
