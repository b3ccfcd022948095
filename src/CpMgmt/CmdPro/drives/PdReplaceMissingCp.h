// -PdReplaceMissing -PhysDrv[E:S] -ArrayA -RowB: puts the first listed drive in the missing row B of
// array A.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class PdReplaceMissingCp : public CommandProcessor {
public:
    ~PdReplaceMissingCp() override {}

    // The replace command's status, or -1 after the message of a refused request.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
