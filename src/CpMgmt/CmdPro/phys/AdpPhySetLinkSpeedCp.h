// -PhySetLinkSpeed -Phy M S: the link-rate limit of one phy; codes 0, 1, 2, 4 and 8 (12 Gb/s only where
// the controller has it).
#pragma once

#include "CpMgmt/CommandProcessor.h"

class AdpPhySetLinkSpeedCp : public CommandProcessor {
public:
    ~AdpPhySetLinkSpeedCp() override {}

    // 0, silently; -1 without the parsed object or for a code refused before any command is sent; else
    // the status of the information read or of the set command.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
