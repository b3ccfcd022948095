// -PDHSP -Set|-Rmv: makes each listed drive a global or dedicated hot spare, or removes its hot-spare
// role. The first failure ends the command; drives before it keep their new role.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class Array;
class ConfigView;
class PdHspParsedObject;

class PdHspCp : public CommandProcessor {
public:
    // Results of refused requests: no disk at the address, a drive of an array, a dedicated array
    // position past the configuration.
    enum : int { kNoDisk = 12, kConfiguredDrive = 11, kNoSuchArray = 9 };

    ~PdHspCp() override {}

    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    // The checks before a drive becomes a spare, and the dedicated spare's arrays (by their positions in
    // the configuration) into *arrays: 0, or the result after its message.
    int checkSpare(CpController* unit, RaidManager* manager, const ConfigView& config, PdHspParsedObject* po,
                   PhysicalDevice* pd, ArrayList<Array*>* arrays);
};
