// -getLdExpansionInfo: how far each listed virtual drive can grow, span by span.
#include "CpMgmt/CmdPro/vds/ExpansionRoom.h"
#include "CpMgmt/CmdPro/vds/LdExpansionCp.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/vds/LdListParsers.h"
#include "raid/Array.h"
#include "raid/RaidElement.h"
#include "raid/VirtualDisk.h"

namespace {

// The heading of a drive whose expansion is possible, once per span.
struct Heading {
    // Fields are filled by position in reportVd, so their order matters.
    VirtualDisk* vd;
    bool printed;
    // Called just before a size is due, so a span without room prints no heading; a new Heading
    // for each span lets the next one print again.
    void print() {
        if (!printed) {
            printMessage(MSG_LD_EXPANSION_POSSIBLE, int(vdTargetId(vd)), int(vd->getLdRef()));
            printed = true;
        }
    }
};

// Takes 512-byte blocks: 2048 blocks are passed on as 1024 KB. With false, a size of 0 goes
// through the formatter instead of becoming a dash.
void printRoom(u32 id, u64 blocks) {
    printMessage(id, expansion::sizeShown(blocks, false).c_str());
}

} // namespace

// A non-zero return ends the command. The free-space status goes through *result instead, so a
// failed free-space read does not stop the report.
int LdExpansionInfoCp::reportVd(VirtualDisk* vd, int* result) {
    u8 allowed = 0;
    vd->isReconstructionAllowed(&allowed);
    // Starts at 0, so a read that writes nothing is reported as not possible.
    if (allowed != 1) {
        printMessage(MSG_LD_EXPANSION_NOT_POSSIBLE, int(vdTargetId(vd)), int(vd->getLdRef()));
        return 0;
    }
    ArrayList<Span*>* spans = nullptr;
    int status = vd->getSpanList(&spans);
    if (status != 0 || spans == nullptr) {
        return status != 0 ? status : -1;
    }
    for (u32 s = 0; s < spans->size(); ++s) {
        Heading heading = {vd, false};
        Span* span = spans->get(s);
        Array* array = nullptr;
        if (span == nullptr || (status = span->getArray(&array)) != 0 || array == nullptr) {
            return status != 0 ? status : -1;
        }
        u64 start = 0;
        u64 blocks = 0;
        if ((status = span->getStartBlock(&start)) != 0 || (status = span->getNumBlocks(&blocks)) != 0) {
            return status;
        }
        ArrayList<ArraySpaceInfo*>* free = nullptr;
        status = array->getFreeSpaceList(&free);
        *result = status == expansion::kNoFreeExtent ? 0 : status;
        // After any failure the list is treated as absent. The span then has no extents but still
        // reaches the array growth check, so a full array can show room on its disks.
        if (status != 0) {
            free = nullptr;
        }
        const bool after = expansion::roomAfterSpan(free, start, blocks);
        u8 missing = 0;
        // The list is owned here, so it is released on both the failure and the skip path.
        if ((status = array->isMissing(&missing)) != 0 || missing) {
            deleteSpaceList(free);
            if (status != 0) {
                return status;
            }
            continue;
        }
        // Data size of free space that the span cannot simply grow into; it is subtracted from the
        // array growth figure below.
        u64 first = 0;
        bool readable = true;
        const u32 extents = free ? free->size() : 0;
        // For a span at block 1000 with 500 blocks, a single extent at 1500 is printed as room.
        // One at 200 lies before the span, so it prints nothing and its size goes into first.
        if (extents == 1) {
            u64 size = 0;
            readable = expansion::extentDataSize(array, free->get(0), &size) == 0;
            if (readable && after) {
                heading.print();
                printRoom(MSG_LD_EXPANSION_ARRAY_ROOM, size);
            } else if (readable) {
                first = size;
            }
        } else if (extents > 1) {
            // With several extents the last one is printed as room and the first one is held back
            // for the subtraction. The heading comes before the reads, so it appears even if they
            // fail.
            heading.print();
            u64 last = 0;
            readable = expansion::extentDataSize(array, free->get(0), &first) == 0 &&
                       expansion::extentDataSize(array, free->get(extents - 1), &last) == 0;
            if (readable) {
                printRoom(MSG_LD_EXPANSION_ARRAY_ROOM, last);
            }
        }
        deleteSpaceList(free);
        // An unreadable extent size skips the rest of this span without changing the result.
        if (!readable) {
            continue;
        }
        u64 arraySize = 0;
        u64 minDrive = 0;
        if (array->getSize(&arraySize) != 0 || array->getMinPdSize(&minDrive) != 0) {
            return -1;
        }
        // The array already uses its smallest drive fully, so growing it would gain nothing.
        if (arraySize >= minDrive) {
            continue;
        }
        heading.print();
        u64 growth = 0;
        // If whole drives could hold 3000 blocks, the drive has 2000 and first is 300, the growth
        // is 700; with first at 1200 it is 0, not a wrapped number.
        if ((status = expansion::growthOnDrives(vd, minDrive, first, &growth)) != 0) {
            return status;
        }
        printRoom(MSG_LD_EXPANSION_DISK_ROOM, growth);
    }
    return 0;
}

int LdExpansionInfoCp::process(CpController* unit, ParsedObject* parsed) {
    LdExpansionInfoParsedObject* po =
        parsedAs<LdExpansionInfoParsedObject>(parsed, unit, "LdExpansionInfoParsedObject *...");
    if (po == nullptr) {
        return -1;
    }
    LdExpansionRun run;
    int result = 0;
    // The -1 marks the report: open skips the percentage check, and neither open nor walk notes
    // refused changes.
    if (run.open(unit, po, -1, &result) != 0) {
        return result;
    }
    return run.walk([&](VirtualDisk* vd, int* last) {
        const int status = reportVd(vd, last);
        // A zero status leaves the result alone, because reportVd may have stored a free-space
        // status there.
        if (status != 0) {
            *last = status;
        }
        return status != 0;
    });
}

LEGACY_CP_REGISTRATION(LdExpansionInfoCp, TOKEN_GETLDEXPANSIONINFO);
