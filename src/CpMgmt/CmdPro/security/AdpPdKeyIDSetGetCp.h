// -SetKeyID -KeyID id and -GetKeyID [-PhysDrv[...]]: the key id of the controller or of listed drives.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class AdpPdKeyIDSetGetCp : public CommandProcessor {
public:
    ~AdpPdKeyIDSetGetCp() override {}

    // 0, or -1 (a status for an enclosure that cannot be resolved) after the reason.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
