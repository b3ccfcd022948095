// -CfgDsply and -CfgVelotierDsply: the controller header, then the configuration drive group by drive
// group, array by array, with the virtual drives and drives of each array.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class CfgDsplyCp : public CommandProcessor {
public:
    ~CfgDsplyCp() override {}

    // 0 after the whole report; -1, or the status of the list that could not be read, where it stopped;
    // after the report the status of the first drive or virtual drive whose record could not be read.
    int process(CpController* unit, ParsedObject* parsed) override;
    // The header lines of the controller information; 0, or -1 (nothing printed) when the read fails.
    int printControllerHeader(u8 adapter, CpController* unit);

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
