#include "CpMgmt/ObjectSyntaxRegistry.h"

#include "CpMgmt/CmdPro/SubProcessors.h"
#include "CpMgmt/CpFactory.h"
#include "CpMgmt/CpSubFactory.h"
#include "CpMgmt/ObCliRootCp.h"

void registerObjectSyntaxProcessors() {
    static u32 pending = 1;
    if (pending == 0) {
        return;
    }
    pending = 0;
    CpRegistration<ObCliRootCp> root;
#define SUB_PROCESSOR(T) CpSubRegistration<T> registration##T;
#include "CpMgmt/CmdPro/SubProcessors.def"
#undef SUB_PROCESSOR
}
