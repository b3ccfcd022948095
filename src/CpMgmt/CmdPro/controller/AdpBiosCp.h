// -AdpBIOS: switches the controller BIOS, its error handling and its automatic choice of the boot drive in
// the BIOS data block, or shows them.
#pragma once

#include "CpMgmt/CommandProcessor.h"
#include "wire/blocks/BiosDataBlock.h"

class AdpBiosCp : public CommandProcessor {
public:
    AdpBiosCp();
    ~AdpBiosCp() override {}

    // 0, or -1 when the block cannot be read or a change cannot be written.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    void display(int number) const;

    BiosDataBlock block; // read afresh by every process
};
