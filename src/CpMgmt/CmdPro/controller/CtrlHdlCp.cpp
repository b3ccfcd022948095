// Sub-command 45: registered like every sub-processor, but no command reaches it.
#include "CpMgmt/CmdPro/controller/CtrlHdlCp.h"

#include "CpMgmt/ObjectSyntaxRegistry.h"

CtrlHdlCp::CtrlHdlCp(unsigned short variant) : ObCliRootCp(variant) {}

int CtrlHdlCp::process(CpController*, ParsedObject*) {
    return 0;
}

OBJECT_SYNTAX_CREATOR(CtrlHdlCp)
