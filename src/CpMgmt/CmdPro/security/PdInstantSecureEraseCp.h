// -PDInstantSecureErase [-Force]: the instant secure erase of each listed drive that allows one. The
// retired word -PDReprovision is answered with its notice and touches nothing.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class PdInstantSecureEraseCp : public CommandProcessor {
public:
    ~PdInstantSecureEraseCp() override {}

    // 0; -1 for a missing drive, a missing -Force or a failed erase, which end the command.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
