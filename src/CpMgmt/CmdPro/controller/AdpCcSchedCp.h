// -AdpCcSched: shows the consistency-check schedule, or sets its mode (with the drives left out, the
// start and the delay), its start time or its delay.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class AdpCCSchedParsedObject;

class AdpCcSchedCp : public CommandProcessor {
public:
    ~AdpCcSchedCp() override {}

    // 0, -1 or the firmware status of the failed operation.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    static int showInfo(CpController* unit);
    static int setMode(CpController* unit, AdpCCSchedParsedObject* po);
    static int setStartTime(CpController* unit, AdpCCSchedParsedObject* po);
    static int setDelay(CpController* unit, AdpCCSchedParsedObject* po);
};
