// -FwTermLog: prints or clears the firmware's terminal log, and sets or shows whether the battery keeps it.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class Adapter;

class FwTermLogCp : public CommandProcessor {
public:
    ~FwTermLogCp() override {}

    // 0; -1 without a parsed object or adapter, or for an unknown action; else the firmware status.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    // Clear and the battery actions.
    int runTermLogCommand(Adapter* adapter, u8 action, int number);
};
