// -LdPdInfo: every virtual drive in target-id order, then span by span its drives with their reports.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class LdPdInfoCp : public CommandProcessor {
public:
    ~LdPdInfoCp() override {}

    // 0 after the whole report; -1 or the status of the list that could not be read, or after the report
    // that of the first drive whose record could not be read.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
