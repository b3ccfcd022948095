// The one-shot registration of the object-syntax processors.
#include "CpMgmt/ObjectSyntaxRegistry.h"

#include "CpMgmt/CpFactory.h"
#include "CpMgmt/CpSubFactory.h"
#include "CpMgmt/ObCliRootCp.h"
#include "cmdline/ObclSubCommands.h"

#define SUB_PROCESSOR(id, T, output) CommandProcessor* create##T(unsigned short variant);
#include "CpMgmt/CmdPro/SubProcessors.def"
#undef SUB_PROCESSOR

void registerObjectSyntaxProcessors() {
    static u32 pending = 1;
    if (pending == 0) {
        return;
    }
    pending = 0;
    CpRegistration<ObCliRootCp> root;
    CpSubFactory* subs = CpSubFactory::getInstance();
#define SUB_PROCESSOR(id, T, output)                                                                       \
    subs->registerCreator(id, makeFunctor((CpCreator*)nullptr, &create##T), CpSubFactory::output);
#include "CpMgmt/CmdPro/SubProcessors.def"
#undef SUB_PROCESSOR
}
