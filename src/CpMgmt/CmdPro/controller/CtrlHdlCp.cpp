// The controller's HDL property, sub-command 45: registered, but no command line reaches it today.
#include "CpMgmt/CmdPro/controller/CtrlHdlCp.h"

#include "CpMgmt/ObjectSyntaxRegistry.h"

CtrlHdlCp::CtrlHdlCp(unsigned short variant) : ObCliRootCp(variant) {}

int CtrlHdlCp::process(CpController*, ParsedObject*) {
    return 0;
}

OBJECT_SYNTAX_CREATOR(CtrlHdlCp)
