// The controller's HDL (power-saving) property, sub-command 45: registered like every sub-processor, but
// no command line reaches it today; "/cx show hdl" and "/cx set hdl" are served by ShowCtrlCp and
// SetCtrlPropCp.
#pragma once

#include "CpMgmt/ObCliRootCp.h"

class CtrlHdlCp : public ObCliRootCp {
public:
    explicit CtrlHdlCp(unsigned short variant);
    ~CtrlHdlCp() override {}

    // Does nothing; 0.
    int process(CpController* unit, ParsedObject* parsed) override;
};
