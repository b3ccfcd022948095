// -CfgSave and -CfgRestore: the controller's configuration to a file and back.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class CfgSaveRestorePo;

class CfgSaveRestoreCp : public CommandProcessor {
public:
    ~CfgSaveRestoreCp() override {}

    // The save's status (0 saved), the restore's 0 or -1; 0 for another command.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    int save(CpController* unit, CfgSaveRestorePo* po);
    int restore(CpController* unit, CfgSaveRestorePo* po);
};
