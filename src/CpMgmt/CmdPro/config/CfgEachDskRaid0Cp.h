// -CfgEachDskRaid0: a RAID 0 virtual drive on every unconfigured-good drive of its own.
#pragma once

#include "CpMgmt/ConfigurationCp.h"

class Adapter;
class CfgAddParsedObject;
class CpController;
class PhysicalDevice;

class CfgEachDskRaid0Cp : public ConfigurationCp {
public:
    CfgEachDskRaid0Cp() {}
    ~CfgEachDskRaid0Cp() override {}

    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

    // One RAID 0 drive on the drive: 0, -2 (made, the OS was not told), 38 (the drive cannot be planned),
    // 3 (the strip does not fit its sectors), -1 or a status.
    int configureDrive(CpController* unit, CfgAddParsedObject* parsed, PhysicalDevice* pd);
    // Spins a spun-down drive up, printing the outcome: 0 or the failing status.
    int spinUpIfNeeded(PhysicalDevice* pd);

private:
    // Whether the drive is to be skipped; -1 ends the command (a PI check).
    int checkDrive(CfgAddParsedObject* parsed, PhysicalDevice* pd, bool* skip);
};
