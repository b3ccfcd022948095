// -PDList: the full report of every drive of the controller, by enclosure and slot.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class PdListCp : public CommandProcessor {
public:
    ~PdListCp() override {}

    // 0 after the report; -1 or the status of the drive list that could not be read, or after the report
    // that of the first drive whose record could not be read. The manager's drive list keeps the sorted
    // order.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
