// -CfgClr and -CfgLdDel / -CfgVelotierDel: clearing the configuration and deleting virtual drives.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class AdpCfgClrCp : public CommandProcessor {
public:
    ~AdpCfgClrCp() override {}

    // 0 cleared, -2 cleared but the change hook failed, else -1 or the firmware status (102: force needed).
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};

class LdDelCp : public CommandProcessor {
public:
    ~LdDelCp() override {}

    // 0 when every drive was deleted or passed over; -1 for a refusal or a drive with a snapshot; else
    // the status of the delete that failed (later drives are left).
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
