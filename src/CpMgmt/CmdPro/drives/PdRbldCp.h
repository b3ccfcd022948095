// -PDRbld: start, stop, suspend or resume the rebuild of each -PhysDrv drive, or show its progress.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class PdRbldCp : public CommandProcessor {
public:
    ~PdRbldCp() override {}
    // Start, stop and show progress: the last drive's status; suspend and resume: 0; -1 or the status of
    // a drive that cannot be found or an adapter that cannot be read.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
