// -LDMakeSecure -Lx|-L0,1,2|-Lall: secures each listed virtual drive that allows it with the controller's
// drive-security key.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class LdMakeSecureCp : public CommandProcessor {
public:
    ~LdMakeSecureCp() override {}

    // The status of the last make-secure sent (a failing one ends the command); -1 when none was sent;
    // 0 without virtual drives.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
