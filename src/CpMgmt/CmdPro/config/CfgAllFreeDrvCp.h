// -CfgAllFreeDrv: one virtual drive over the controller's free drives, the rest made hot spares.
#pragma once

#include "CpMgmt/CmdPro/config/CfgLdAddCp.h"

class CfgAutoParsedObject;

class CfgAllFreeDrvCp : public CfgLdAddCp {
public:
    CfgAllFreeDrvCp() {}
    ~CfgAllFreeDrvCp() override {}

    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    // The drive lists: spanCount spans of usable / spanCount drives each, taken from the first usable
    // drives of the free list, largest first.
    void fillSpans(List<PhysicalDevice*>* freeDrives, u32 usable, u32 spanCount);
    // Every drive of the list a hot spare, dedicated to the new drive's arrays when asked: 0 or a status.
    int makeSpares(List<PhysicalDevice*>* drives, VdId* newVd, CfgAutoParsedObject* parsed);
};
