// The virtual-drive lines of the legacy reports, shared by the VD and configuration reports.
#include "CpMgmt/CmdPro/vds/VdLines.h"

#include <string>

#include "core/Messages.h"
#include "raid/VirtualDisk.h"

void reportVd(VirtualDisk* vd, int adapter, int* firstFailure) {
    const std::string report = vd->toString();
    if (report.empty()) {
        // An empty report has more than one cause: a read of the record tells whether it is the record.
        const int status = vd->loadInfo();
        if (status != 0) {
            printMessage(MSG_LD_DATA_FAILED, adapter, int(vd->getLdRef() & 0xFF));
            if (*firstFailure == 0) {
                *firstFailure = status;
            }
            return;
        }
    }
    printMessage(MSG_TEXT, report.c_str());
}
