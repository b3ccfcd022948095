// -AdpGetProp / -AdpSetProp: reads one controller property and prints it, or changes it inside one
// controller-properties update and prints the success line.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class AdpPropertyCp : public CommandProcessor {
public:
    int process(CpController* unit, ParsedObject* parsed) override;
    ~AdpPropertyCp() override {}

    // 0 when write-back caching is possible now; otherwise the reason is printed and the result is -1.
    static int checkWriteBackPossible(CpController* unit);

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
