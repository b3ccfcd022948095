// The "FOREIGN CONFIGURATION" section, shared by /cx/fall show and the controller shows (/cx show [all]).
#include "CpMgmt/CmdPro/config/ForeignSummary.h"

#include "CpMgmt/CmdPro/config/ForeignCp.h"

int addForeignSummary(unsigned short variant, ObjectListView& objects) {
    ForeignCp foreign(variant);
    return foreign.showForeignSummary(objects, 1);
}
