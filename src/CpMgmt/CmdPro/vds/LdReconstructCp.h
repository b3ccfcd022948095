// -LDRecon: starts the reconstruction of one logical drive (a RAID-level migration, adding or removing
// drives) or shows how far a running one has come.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class LdReconstructParsedObject;
class PhysicalDevice;

class LdReconstructCp : public CommandProcessor {
public:
    ~LdReconstructCp() override {}

    // 0, -1 on a refusal, or the status of the progress read, the spin-up or the start.
    int process(CpController* unit, ParsedObject* parsed) override;
    // Waits until the drives of the spans are spun up: 0, or -1 or the failing status (its lines printed).
    static int waitForSpinUp(CpController* unit, ArrayList<ArrayList<PhysicalDevice*>*>* spans);

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    int start(CpController* unit, RaidManager* manager, VirtualDisk* vd, LdReconstructParsedObject* po,
              int number);
};
