// -AdpPR: sets the patrol-read mode, starts, stops, suspends and resumes it, reports it, and sets its
// delay, start time, drive count and SSD setting.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class Adapter;
class RaidManager;

class AdpPatrolReadCp : public CommandProcessor {
public:
    ~AdpPatrolReadCp() override {}

    // The status of the call that carried the action; -1 for an unknown action or a failed opening.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    static int showInfo(Adapter* adapter, RaidManager* manager, int number);
};
