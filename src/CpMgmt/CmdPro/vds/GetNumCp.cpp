// -LDGetNum / -PDGetNum: the number of virtual drives or physical disks, printed and returned.
#include "CpMgmt/CmdPro/vds/GetNumCp.h"

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "raid/RaidManager.h"

namespace {

// Prints the count the read gives, or its failure; the count, -1 on failure.
template <class Owner, class Count>
int printCount(RaidManager* manager, int (Owner::*read)(Count*), int number, u32 countMessage,
               u32 failedMessage) {
    // Count is deduced from the member read passed in, so the buffer has the exact type that
    // getter writes, whatever its width.
    Count count = 0;
    if ((manager->*read)(&count) != 0) {
        printMessage(failedMessage, number);
        return -1;
    }
    printMessage(countMessage, number, static_cast<int>(count));
    // Reached only after a good read, because the value returned next is a count and not a status;
    // the failure path returns -1 unmarked.
    markCountResult();
    return count;
}

} // namespace

int GetNumCp::process(CpController* unit, ParsedObject* parsed) {
    int number = unitControllerNumber(unit);
    RaidManager* manager = requireRaidManager(unit);
    if (manager == nullptr) {
        return -1;
    }
    // Without a parsed object the command id is 0.
    u16 command = parsed ? parsed->getCommandId() : 0;
    if (command == TOKEN_LDNUMBER) {
        return printCount(manager, &RaidManager::getVdCount, number, MSG_VD_COUNT, MSG_VD_COUNT_FAILED);
    }
    if (command == TOKEN_PDNUMBER) {
        return printCount(manager, &RaidManager::getPdCount, number, MSG_PD_COUNT, MSG_PD_COUNT_FAILED);
    }
    // An id matching neither token lands here and returns 0 without markCountResult, which keeps
    // it apart from a real count of 0.
    printMessage(MSG_TEXT, "ObjNumberCp called incorrectly...");
    return 0;
}

LEGACY_CP_REGISTRATION(GetNumCp, TOKEN_LDNUMBER, TOKEN_PDNUMBER);
