// Lifting a virtual drive's blocked access, as the legacy commands report it.
#include "CpMgmt/CmdPro/vds/BlockedAccess.h"

#include "core/Messages.h"
#include "raid/VirtualDisk.h"

namespace {

const char kRemoveBlocked[] = "Remove Blocked access ";

} // namespace

int removeBlockedAccessReported(VirtualDisk* vd, bool allDrives, int number, int targetId) {
    const int status = vd->removeBlockedAccess(allDrives ? 1 : 0);
    if (status != 0) {
        printMessage(MSG_LD_SET_FAILED, kRemoveBlocked, number, targetId);
    } else if (allDrives) {
        printMessage(MSG_ADAPTER_TEXT, number, "Remove Blocked access is Success");
    } else {
        printMessage(MSG_LD_SET_SUCCESS, kRemoveBlocked, number, targetId, targetId);
    }
    return status;
}
