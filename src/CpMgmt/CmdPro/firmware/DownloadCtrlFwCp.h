// /cx download file=F [fwtype=n] [nosigchk] [noverchk]: checks a controller firmware image against the
// controller and flashes it; the controller takes it at its next reboot.
#pragma once

#include "CpMgmt/ObCliRootCp.h"

class DownloadCtrlFwCp : public ObCliRootCp {
public:
    explicit DownloadCtrlFwCp(unsigned short variant);
    ~DownloadCtrlFwCp() override {}

    int process(CpController* unit, ParsedObject* parsed) override;
};
