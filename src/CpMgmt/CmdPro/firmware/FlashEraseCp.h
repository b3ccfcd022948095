// /cx flasherase: erases the controller's flash memory and shows the bad block count it reports.
#pragma once

#include "CpMgmt/ObCliRootCp.h"

class FlashEraseCp : public ObCliRootCp {
public:
    explicit FlashEraseCp(unsigned short variant);
    ~FlashEraseCp() override {}

    int process(CpController* unit, ParsedObject* parsed) override;
};
