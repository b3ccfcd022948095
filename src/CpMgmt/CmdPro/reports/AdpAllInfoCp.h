// -AdpAllInfo: the controller report, printed from seven firmware blocks read for it.
#pragma once

#include "CpMgmt/CommandProcessor.h"
#include "fwdata/controller/AdapterReport.h"

class AdpAllInfoCp : public CommandProcessor {
public:
    AdpAllInfoCp();
    // 0; -1 without the parsed object; the status of a failed defaults or information read; the time
    // read's status when the second manufacturing record could not be read either.
    int process(CpController* unit, ParsedObject* parsed) override;
    ~AdpAllInfoCp() override {}

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    AdapterReportBlocks blocks;
};
