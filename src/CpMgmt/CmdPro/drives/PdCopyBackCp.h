// -PDCpyBk: starts a copyback from the first listed drive to the second, or stops, suspends, resumes or
// shows the progress of the copyback of one drive.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class PdCopyBackCp : public CommandProcessor {
public:
    int process(CpController* unit, ParsedObject* parsed) override;
    ~PdCopyBackCp() override {}

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
