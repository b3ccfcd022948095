// -AdpGetPciInfo: the PCI bus, device and function numbers of the controller.
#pragma once

#include "CpMgmt/CommandProcessor.h"
#include "wire/LibPacket.h"

class AdpGetPciInfoCp : public CommandProcessor {
public:
    AdpGetPciInfoCp() : location{} {}
    ~AdpGetPciInfoCp() override {}

    // 0, or the status of the location read.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    wire::PciLocationBlock location;
};
