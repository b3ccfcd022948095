// -AdpFwFlash: checks a controller firmware image against the controller (its signature and whether it is
// newer) and flashes it; the controller takes it at its next reboot.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class AdpFwFlashCp : public CommandProcessor {
public:
    ~AdpFwFlashCp() override {}

    // 0 when flashed; 17 for an image that is not valid, -1 for a refused file, type or version, else the
    // firmware status of the step that failed.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
