// -LDInfo: the report of each requested virtual drive (or of all) with its dedicated hot spares.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class LdInfoCp : public CommandProcessor {
public:
    int process(CpController* unit, ParsedObject* parsed) override;
    ~LdInfoCp() override {}

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
