// -AdpAEC: advanced event capture: start, stop, disable, capture mode, filter masks, the settings, and
// the captured segments copied into a file.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class Adapter;
class AdAECPo;

class AdpAecCp : public CommandProcessor {
public:
    AdpAecCp() {}
    ~AdpAecCp() override {}

    // 0, or -1 on any failure (no firmware status is passed on).
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    int copySegments(Adapter* adapter, const AdAECPo* po);
    int showSettings(Adapter* adapter);
};
