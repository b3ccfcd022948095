// -DestroySecurityKey (-DeleteSecurityKey in OEM mode 2) -Force: removes the controller's security key.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class DestroySecurityKeyCp : public CommandProcessor {
public:
    ~DestroySecurityKeyCp() override {}

    // The firmware status of the destroy; -1 for a refused command.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
