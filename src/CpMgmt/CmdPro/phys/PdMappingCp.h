// -DirectPdMapping -Enbl|-Dsbl|-Dsply: the direct drive mapping flag of the manufacturing defaults.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class PdMappingCp : public CommandProcessor {
public:
    ~PdMappingCp() override {}

    // 0; -1 without the parsed object or when the defaults cannot be read or written.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
