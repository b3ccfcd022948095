// Sub-command 45: registered like every sub-processor, but no command reaches it.
#include "CpMgmt/CmdPro/controller/CtrlDSPrCp.h"

#include "CpMgmt/ObjectSyntaxRegistry.h"

CtrlDSPrCp::CtrlDSPrCp(unsigned short variant) : ObCliRootCp(variant) {}

int CtrlDSPrCp::process(CpController*, ParsedObject*) {
    return 0;
}

OBJECT_SYNTAX_CREATOR(CtrlDSPrCp)
