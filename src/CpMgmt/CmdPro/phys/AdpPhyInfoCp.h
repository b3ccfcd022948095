// -PhyInfo -phyM: the attached SAS address, identifier, device type and link speed of one phy, read
// from the controller's phy table without the configuration manager.
#pragma once

#include "CpMgmt/CommandProcessor.h"
#include "wire/blocks/PhyTableBlock.h"

class AdpPhyInfoCp : public CommandProcessor {
public:
    AdpPhyInfoCp() : table{} {}
    ~AdpPhyInfoCp() override {}

    // 0; -1 without the parsed object or for a phy not in the table (at most 16); else the status of the
    // table read.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    PhyTableBlock table;
};
