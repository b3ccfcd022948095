// -GetBbtEntries and -LDBBMClr: the bad-block table counts of virtual drives, and clearing the tables.
#include "CpMgmt/CmdPro/vds/LdBbmCp.h"

#include "CpMgmt/CmdPro/vds/LdListWalk.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "core/IdList.h"
#include "core/Log.h"
#include "core/Messages.h"
#include "core/Selectors.h"
#include "parsers/vds/LdListParsers.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/LdBadBlocks.h"

namespace {

// Shared by the one-drive read and the all-drives read, so both word the unsupported case alike.
const char* const kBbmOff = "LD bad block management is not enabled.";

void printTableHeading() {
    printMessage(MSG_TEXT, "TargetID        ");
    printMessage(MSG_TEXT, "Corrected Entries        ");
    printMessage(MSG_TEXT, "UnCorrected Entries");
    printMessage(MSG_NEWLINE);
}

// The gaps are fixed strings that do not adapt to the number of digits; change them together with
// the widths in printTableHeading.
void printRow(u8 targetId, const LdBadBlockCountsBlock& counts) {
    printMessage(MSG_NUMBER, int(targetId));
    printMessage(MSG_TEXT, "              ");
    printMessage(MSG_DECIMAL_16, (long long)counts.corrected);
    printMessage(MSG_TEXT, "                      ");
    printMessage(MSG_DECIMAL_16, (long long)counts.uncorrected);
    printMessage(MSG_NEWLINE);
}

void logFailure(u32 opcode, int status) {
    ARCO_APP_LOG_BY_ID(3, 3, LOG_STR_ZED_ERROR, opcode, status);
}

} // namespace

int LdBbtEntriesCp::process(CpController* unit, ParsedObject* parsed) {
    const u8 number = unitControllerNumber(unit);
    LdBbtEntriesParsedObject* po =
        parsedAs<LdBbtEntriesParsedObject>(parsed, unit, "LdBbtEntriesParsedObject *...");
    if (po == nullptr) {
        return -1;
    }
    RaidManager* manager = requireRaidManager(unit);
    if (manager == nullptr) {
        return -1;
    }
    List<VirtualDisk*>* list = nullptr;
    u8 count = 0;
    // 0 means the list is open. 1 ends the command with result 0, and any other answer becomes -1.
    const int opened = openSortedVdList(manager, number, &list, &count, true);
    if (opened != 0) {
        return opened == 1 ? 0 : -1;
    }
    const LdListWalk walk(manager, po, list, count);
    // For all drives one adapter-wide read supplies the whole table; listed drives are read one by
    // one below, each with its own heading.
    if (walk.isAll()) {
        Adapter* adapter = nullptr;
        if (manager->getAdapter(&adapter) != 0 || adapter == nullptr) {
            return -1;
        }
        return showAllVds(number, adapter, list);
    }
    int result = 0;
    for (u32 i = 0; i < walk.size(); ++i) {
        VirtualDisk* vd = walk.drive(i, number);
        if (vd == nullptr) {
            // Holds only until the next drive is read: with a missing drive followed by a readable
            // one, the -1 is replaced by 0.
            result = -1;
            continue;
        }
        result = showOneVd(number, vd);
        // The first failed read ends the command, so drives later in the walk are not shown.
        if (result != 0) {
            return result;
        }
    }
    return result;
}

// Turns the read's status into a table or a message but returns it unchanged, so process stops on
// an unsupported answer just as on an error.
int LdBbtEntriesCp::showOneVd(u8 number, VirtualDisk* vd) {
    LdBadBlockCountsBlock counts = {};
    const int status = vd->getBadBlockCounts(&counts);
    if (status == 0) {
        printOneVdTable(counts, vdTargetId(vd));
    } else if (status == kFwStatusNotSupported) {
        printMessage(MSG_ADAPTER_TEXT, int(number), kBbmOff);
    } else if (status == kFwStatusNoDevice) {
        printMessage(MSG_ADAPTER_TEXT, int(number), "TargetId is invalid.");
    } else {
        // Only statuses without a message of their own are logged; the two answers above are
        // expected ones.
        logFailure(kOpLdBadBlockCountsRead, status);
        printMessage(MSG_ADAPTER_TEXT, int(number), "Get LD BBM Log Failed.");
    }
    return status;
}

int LdBbtEntriesCp::showAllVds(u8 number, Adapter* adapter, List<VirtualDisk*>* vds) {
    LdBadBlockListBlock reply;
    const int status = adapter->getLdBadBlockList(&reply);
    if (status == 0) {
        printAllVdsTable(reply, vds);
    } else if (status == kFwStatusNotSupported) {
        printMessage(MSG_ADAPTER_TEXT, int(number), kBbmOff);
    } else {
        logFailure(kOpLdBadBlockListRead, status);
        printMessage(MSG_ADAPTER_TEXT, int(number), "Get LD BBM Log List Failed.");
    }
    return status;
}

void LdBbtEntriesCp::printOneVdTable(const LdBadBlockCountsBlock& counts, u8 targetId) {
    printTableHeading();
    printRow(targetId, counts);
}

void LdBbtEntriesCp::printAllVdsTable(const LdBadBlockListBlock& reply, List<VirtualDisk*>* vds) {
    printTableHeading();
    // Both bounds apply: with three drives in the list and a reply count of 2, the third drive
    // gets no row.
    for (u32 i = 0; i < vds->size() && i < reply.count; ++i) {
        const u8 target = vdTargetId(vds->get(i));
        // Records are indexed by target id, not by list position: the drive at position 1 with
        // target id 5 shows records[5]. The check keeps the id inside the table, and an id beyond
        // it gets a text row instead of counts.
        if (target < kLdBadBlockListRecords) {
            printRow(target, reply.records[target]);
        } else {
            printMessage(MSG_NUMBER, int(target));
            printMessage(MSG_TEXT, "    In valid Target ID");
            printMessage(MSG_NEWLINE);
        }
    }
}

LEGACY_CP_REGISTRATION(LdBbtEntriesCp, TOKEN_LDGETBBTENTRIES);

int LdBBMClearCp::process(CpController* unit, ParsedObject* parsed) {
    const u8 number = unitControllerNumber(unit);
    LdBBMClearParsedObject* po = parsedAs<LdBBMClearParsedObject>(parsed, unit, "LdBBMClearParsedObject *...");
    if (po == nullptr) {
        return -1;
    }
    Adapter* adapter = requireAdapter(unit);
    if (adapter == nullptr) {
        return -1;
    }
    RaidManager* manager = unitRaidManager(unit);
    u8 supported = 0;
    // The status is not used; support starts at 0, so a call that writes nothing leaves the
    // command refusing to clear.
    adapter->isLdBbmSupported(&supported);
    List<VirtualDisk*>* list = nullptr;
    u8 count = 0;
    const int opened = openSortedVdList(manager, number, &list, &count);
    // The listed drives are handled before the common exit below, which still gives 0 for this
    // case.
    if (opened == 1) {
        refuseListedVdsWhenNone(po);
    }
    if (opened != 0) {
        return opened == 1 ? 0 : -1;
    }
    // Stays -1 when the walk reaches no drive, so a run that checked nothing does not look like a
    // success.
    int result = -1;
    const LdListWalk walk(manager, po, list, count);
    for (u32 i = 0; i < walk.size(); ++i) {
        VirtualDisk* vd = walk.drive(i, number, true);
        if (vd == nullptr) {
            continue;
        }
        // Tested inside the loop, so the message appears only once there is a drive to clear; it
        // then ends the command for the remaining drives too.
        if (!supported) {
            printMessage(MSG_BBM_CLEAR_NOT_SUPPORTED);
            return -1;
        }
        u8 bad = 0;
        result = vd->hasBadBlocks(&bad);
        // A drive with nothing to clear does not stop the walk; the status of its check stands as
        // the result unless a later drive replaces it.
        if (!bad) {
            printMessage(MSG_BBM_NOTHING_TO_CLEAR);
            continue;
        }
        result = vd->clearBadBlocks();
        // A failed clear ends the command at once. Tables cleared earlier in the walk stay
        // cleared, and later drives are not touched.
        if (result != 0) {
            printMessage(MSG_BBM_CLEAR_FAILED);
            return result;
        }
        printMessage(MSG_BBM_CLEARED);
    }
    return result;
}

LEGACY_CP_REGISTRATION(LdBBMClearCp, TOKEN_LDBBMCLR);
