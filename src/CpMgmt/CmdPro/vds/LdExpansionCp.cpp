// -LdExpansion grows listed virtual drives into free space of their arrays.
#include "CpMgmt/CmdPro/vds/LdExpansionCp.h"

#include "CpMgmt/CmdPro/vds/ExpansionRoom.h"
#include "CpMgmt/CmdPro/vds/LdListWalk.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/vds/LdExpansionParser.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"
#include "wire/blocks/LdReconstruction.h"

namespace {

const int kMostPercent = 100;

// Ends the command with the status.
bool end(int status, int* result) {
    *result = status;
    // True is the answer that stops LdExpansionRun::walk, so a visit can store its status and stop
    // in one return statement.
    return true;
}

} // namespace

int LdExpansionRun::open(CpController* unit, LdParsedObject* parsed, int percentage, int* result) {
    number = unitControllerNumber(unit);
    po = parsed;
    // The report passes -1 and the expansion 0 or more. The flag decides whether refusals here and
    // in walk count as refused changes, since a report changes nothing.
    expanding = percentage >= 0;
    *result = -1;
    Adapter* adapter = requireAdapter(unit);
    manager = unitRaidManager(unit);
    // Both are needed before any check below. The result was preset to -1, so exits that do not
    // set it report failure.
    if (adapter == nullptr || manager == nullptr) {
        return 1;
    }
    u8 supported = 0;
    if (adapter->isOceWithoutAddingDrivesSupported(&supported) != 0) {
        printMessage(MSG_ADAPTER_NOT_REACHED, int(number));
        return 1;
    }
    // Missing support is a refusal, not an error: the result is 0, yet the return value 1 still
    // keeps the caller from walking.
    if (supported == 0) {
        printMessage(MSG_OCE_NOT_SUPPORTED);
        if (expanding) {
            noteRefusedChange();
        }
        *result = 0;
        return 1;
    }
    u8 count = 0;
    if (manager->getVdCount(&count) != 0) {
        printMessage(MSG_VD_COUNT_FAILED, int(number));
        return 1;
    }
    // 100 passes and 101 is refused. Coming after the count read, this message gives way to a
    // failed read, but it comes before the check for no drives.
    if (percentage > kMostPercent) {
        printMessage(MSG_TEXT, "Invalid input, Percentage of expansion cannot be more than 100 \n");
        noteRefusedChange();
        *result = 0;
        return 1;
    }
    if (count == 0) {
        printMessage(MSG_NO_VD_CONFIGURED, int(number));
        if (expanding) {
            refuseListedVdsWhenNone(po);
        }
        *result = 0;
        return 1;
    }
    if (manager->getVdList(&list) != 0 || list == nullptr) {
        return 1;
    }
    // Sorted before walk uses it, since the positions there are resolved against this list and the
    // count stored next.
    manager->sortVdList(list);
    vdCount = count;
    *result = 0;
    return 0;
}

int LdExpansionRun::walk(const std::function<bool(VirtualDisk*, int*)>& visit) {
    const LdListWalk positions(manager, po, list, vdCount);
    int result = 0;
    for (u32 i = 0; i < positions.size(); ++i) {
        u8 target = 0;
        VirtualDisk* vd = nullptr;
        // An unknown number is reported and the walk goes on. The visits share the same result
        // variable, so a later drive that stores 0 replaces this -1. A null drive with any other
        // answer is skipped silently.
        if (positions.at(i, &target, &vd) == LdListWalk::kUnknown) {
            printMessage(MSG_VD_NOT_FOUND, int(number), int(target));
            result = -1;
            if (expanding) {
                noteRefusedChange();
            }
        } else if (vd != nullptr && visit(vd, &result)) {
            break;
        }
    }
    return result;
}

bool LdExpansionCp::expandVd(VirtualDisk* vd, u8 number, u8 percentage, bool growArrays, int* result) {
    const int target = vdTargetId(vd);
    u8 allowed = 0;
    int status = vd->isReconstructionAllowed(&allowed);
    if (status != 0) {
        return end(status, result);
    }
    // The result is left as it was, and false lets the walk go on to the next drive.
    if (allowed == 0) {
        printMessage(MSG_LD_EXPANSION_NOT_ALLOWED, target, int(number));
        noteRefusedChange();
        return false;
    }
    ArrayList<Span*>* spans = nullptr;
    if ((status = vd->getSpanList(&spans)) != 0 || spans == nullptr) {
        // A null list with status 0 becomes -1, so the command cannot end as a success without
        // having worked on the drive. The array and drive-list reads below follow the same rule.
        return end(status != 0 ? status : -1, result);
    }
    for (u32 s = 0; s < spans->size(); ++s) {
        Array* array = nullptr;
        Span* span = spans->get(s);
        if (span == nullptr || (status = span->getArray(&array)) != 0 || array == nullptr) {
            return end(status != 0 ? status : -1, result);
        }
        u8 missing = 0;
        if ((status = array->isMissing(&missing)) != 0) {
            return end(status, result);
        }
        // A span on a missing array is passed over without a message or a change of the result;
        // the other spans are still tried.
        if (missing) {
            continue;
        }
        // Growing comes before the free-space read, so that the room gained by it can count in the
        // check below.
        if (growArrays && (status = array->updateArraySize()) != 0) {
            // The array record refused: the drive is not expanded.
            printMessage(MSG_LD_EXPANSION_FAILED, target, int(number));
            return end(status, result);
        }
        ArrayList<ArraySpaceInfo*>* free = nullptr;
        status = array->getFreeSpaceList(&free);
        // This status means no room rather than a failed read, so the result is 0 and the next
        // span is tried.
        if (status == expansion::kNoFreeExtent) {
            printMessage(MSG_LD_EXPANSION_NO_SPACE, target, int(number));
            noteRefusedChange();
            *result = 0;
            continue;
        }
        // The failure is kept as the result, but a later span or drive can replace it.
        if (status != 0) {
            *result = status;
            continue;
        }
        // Only emptiness matters here, and it must be taken before the list is deleted on the next
        // line.
        const bool none = free == nullptr || free->size() == 0;
        deleteSpaceList(free);
        if (none) {
            printMessage(MSG_LD_EXPANSION_NO_SPACE, target, int(number));
            noteRefusedChange();
            // Unlike the no-extent status above, an empty list ends the whole command, with result
            // 0.
            return end(0, result);
        }
        u8 level = 0;
        if ((status = vd->getRaidLevel(&level)) != 0) {
            return end(status, result);
        }
        ArrayList<PhysicalDevice*>* drives = nullptr;
        if ((status = array->getPdList(&drives)) != 0 || drives == nullptr) {
            printMessage(MSG_OPERATION_FAILED, int(number), "to get PD list");
            return end(status != 0 ? status : -1, result);
        }
        // The drive's current level and the array's own drives are passed with kReconNoDrives, so
        // only the size is to change. This runs once per span, each time with the full percentage.
        status = vd->startReconstruction(level, kReconNoDrives, drives, percentage);
        // A failed start does not leave the loop: the next span is still tried, and the result is
        // the status of the last span that set one.
        printMessage(status != 0 ? MSG_LD_EXPANSION_FAILED : MSG_LD_EXPANSION_DONE, target, int(number));
        *result = status;
    }
    return false;
}

int LdExpansionCp::process(CpController* unit, ParsedObject* parsed) {
    LdExpansionParsedObject* po =
        parsedAs<LdExpansionParsedObject>(parsed, unit, "LdExpansionParsedObject *...");
    if (po == nullptr) {
        return -1;
    }
    LdExpansionRun run;
    int result = 0;
    // When open refuses, it has already chosen the result, which can be 0.
    if (run.open(unit, po, po->getPercentage(), &result) != 0) {
        return result;
    }
    // Only the value 1 turns array growth off.
    const bool growArrays = po->getDontExpandArray() != 1;
    return run.walk([&](VirtualDisk* vd, int* last) {
        return expandVd(vd, run.number, po->getPercentage(), growArrays, last);
    });
}

LEGACY_CP_REGISTRATION(LdExpansionCp, TOKEN_LDEXPANSION);
