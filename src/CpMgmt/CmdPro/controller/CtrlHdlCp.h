// Sub-command 45: registered like every sub-processor, but no command reaches it; the controller's
// power-saving setting is shown and set by the controller property commands.
#pragma once

#include "CpMgmt/ObCliRootCp.h"

class CtrlHdlCp : public ObCliRootCp {
public:
    explicit CtrlHdlCp(unsigned short variant);
    ~CtrlHdlCp() override {}

    // Does nothing; 0.
    int process(CpController* unit, ParsedObject* parsed) override;
};
