// -PdFwDownload: sends a firmware file to the listed drives (or, with -EncdevId, enclosure devices)
// of each addressed controller; the first failure ends the command.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class PdFwDownloadCp : public CommandProcessor {
public:
    ~PdFwDownloadCp() override {}

    // 0, the status of the failing step, or -1.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
