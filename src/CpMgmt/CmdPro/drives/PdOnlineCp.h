// -PDOnline, -PdMarkMissing, -PdGetMissing and -PdLocate, one command id with an operation: bring each
// -PhysDrv drive online, mark it missing, start or stop its locate indication, or list the missing rows.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class PdOnlineCp : public CommandProcessor {
public:
    ~PdOnlineCp() override {}
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    // The missing rows of the configuration, read here: 0 (nothing printed without a virtual drive), or -1
    // when it cannot be read.
    int listMissing(CpController* unit);
};
