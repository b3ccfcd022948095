// -AdpBootDrive: makes a virtual drive or a JBOD drive the controller's boot drive, clears it, or shows the
// boot drive.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class Adapter;
class AdpBootDriveParsedObject;
class RaidManager;

class AdpBootDriveCp : public CommandProcessor {
public:
    ~AdpBootDriveCp() override {}

    // 0, or -1 (the status of a failed drive or enclosure look-up) with its message printed.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    int showBootDrive(Adapter* adapter, int number);
    int changeBootVd(RaidManager* manager, Adapter* adapter, AdpBootDriveParsedObject* po, int number);
    int changeBootPd(CpController* unit, RaidManager* manager, Adapter* adapter, AdpBootDriveParsedObject* po,
                     int number);
};
