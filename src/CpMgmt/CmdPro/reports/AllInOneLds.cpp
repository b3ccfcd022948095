// The logical-drive section of the all-in-one log: the virtual-drive list, then a summary and a detail
// block per virtual drive with the device ids of the arrays that hold it.
#include <cstring>

#include "CpMgmt/CmdPro/reports/AdpAllInOneLogCp.h"
#include "CpMgmt/CmdPro/reports/AllInOneLogLines.h"
#include "CpMgmt/CpController.h"
#include "fwdata/FwRead.h"
#include "fwdata/SectionRows.h"
#include "fwdata/vds/LdInfoRead.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/DeviceLists.h"
#include "wire/blocks/LdInfo.h"

using namespace aiolog;

namespace {

// Room of the drive list a virtual drive's block size is taken from.
constexpr u32 kVdPdListRoom = 32;

// Adaptive (0x0C) contains the read-ahead bit (0x04), and cached IO (0x60) is two bits. Such
// values must be compared after masking, because a plain non-zero test would also match a part of
// them.
enum : u8 {
    kCacheReadAhead = 0x04,
    kCacheAdaptive = 0x0C,
    kCacheWriteBack = 0x01,
    kCacheBadBbu = 0x10,
    kCacheCachedIo = 0x60,
};

// Masks with 0x0C and compares the result: 0x0C gives adaptive, 0x04 gives read ahead, and 0x00 or
// 0x08 gives the caller's text. That text is a parameter because the default and current lines
// differ by a trailing space.
const char* readPolicy(u8 bits, const char* none) {
    const u8 readAhead = bits & kCacheAdaptive;
    return readAhead == kCacheAdaptive ? "Adaptive Read Ahead" : readAhead == kCacheReadAhead ? "Read Ahead" : none;
}

// The bad-battery text needs both bits, so 0x11 returns badBbu, 0x01 returns writeBack, and 0x10
// alone still reads as write through. The pair has to be tested first, since 0x11 also satisfies
// the plain write-back test.
const char* writePolicy(u8 bits, const char* badBbu, const char* writeBack) {
    if ((bits & (kCacheWriteBack | kCacheBadBbu)) == (kCacheWriteBack | kCacheBadBbu)) {
        return badBbu;
    }
    return bits & kCacheWriteBack ? writeBack : "Write through";
}

// Both bits must be set: 0x60 is cached, while 0x20 or 0x40 alone reads as direct.
const char* ioPolicy(u8 bits) {
    return (bits & kCacheCachedIo) == kCacheCachedIo ? "Cached IO" : "Direct IO";
}

// Decodes two separate policy bytes, default and current, with the same helpers. The trailing
// spaces and the extra newline in some texts are part of the output, so changing them changes the
// log's layout.
std::string policyText(const LdPropsBlock& p) {
    std::string out;
    appendf(out, "\nDefault Read Policy            : %s", readPolicy(p.defaultCachePolicy, "No Read Ahead"));
    appendf(out, "\nDefault Write Policy           : %s",
            writePolicy(p.defaultCachePolicy, "Write caching ok if bad BBU", "WriteBack "));
    appendf(out, "\nDefault Cache Policy           : %s", ioPolicy(p.defaultCachePolicy));
    appendf(out, "\nCurrent Read Policy            : %s", readPolicy(p.currentCachePolicy, "No Read Ahead "));
    appendf(out, "\nCurrent Write Policy           : %s",
            writePolicy(p.currentCachePolicy, "Write caching ok if bad BBU\n", "Write Back"));
    appendf(out, "\nCurrent Cache Policy           : %s", ioPolicy(p.currentCachePolicy));
    appendf(out, "\nPD Cache Policy                : %s",
            p.diskCachePolicy == 0 ? "UNCHANGED" : p.diskCachePolicy == 1 ? "ENABLED" : "DISABLED");
    // Values 2 and 3 have their own names; any other value is shown as read/write.
    appendf(out, "\nAccess Policy                  : %s",
            p.accessPolicy == 3 ? "Blocked" : p.accessPolicy == 2 ? "Read Only" : "Read/Write");
    return out;
}

std::string stateText(const LdInfoBlock& info) {
    const LdParamsPart& p = info.parameters;
    std::string out;
    // The flag is stored as a negative, so 0 means that background initialization is enabled.
    appendf(out, "\nBackground Initialization      : %s", info.properties.noBgi == 0 ? "Enabled" : "Disabled");
    appendf(out, "\nPrimary RAID Level             : %d", int(p.primaryRaidLevel));
    appendf(out, "\nRAID Level Qualifier           : %d", int(p.raidLevelQualifier));
    appendf(out, "\nSecondary RAID Level           : %d", int(p.secondaryRaidLevel));
    // The stripe size is an exponent over 512-byte blocks, and the right shift halves the block
    // count into kilobytes: 7 gives 128 blocks, printed as 64K. An exponent of 0 is half a
    // kilobyte and prints as 0K. From 32 on the shift would be undefined for a 32-bit value, so 0
    // is shown instead.
    appendf(out, "\nStrip Size per DDF            : %d (%dK)", int(p.stripeSize),
            p.stripeSize < 32 ? int((1u << p.stripeSize) >> 1) : 0);
    appendf(out, "\n# of drivers per span          : %d", int(p.numDrives));
    appendf(out, "\n# of spans                     : %d", int(p.spanDepth));
    if (p.preservedCache != 0) {
        out += "\nPreserved Cache Data\t\t   : Yes";
    }
    static const char* const kInit[] = {"No init in progress", "Quick init in progress", "Full init in progress"};
    out += "\nInit Progress State            : ";
    // The value indexes the table, so this bound must match the number of names. Larger values are
    // printed as numbers, as is done for the state and consistency below.
    if (p.initState < 3) {
        out += kInit[p.initState];
    } else {
        appendf(out, "Unknown Init State : %d", int(p.initState));
    }
    static const char* const kStates[] = {"OFFLINE", "PARTIALLY DEGRADED", "DEGRADED", "OPTIMAL"};
    out += "\nState                          : ";
    if (p.state < 4) {
        out += kStates[p.state];
    } else {
        appendf(out, "Undefined; val = 0x%X\n", unsigned(p.state));
    }
    out += "\nConsistentcy                   : ";
    if (p.isConsistent < 2) {
        out += p.isConsistent ? "Consistent" : "Not Consistent or Not Applicable";
    } else {
        appendf(out, "Unknown State : %d", int(p.isConsistent));
    }
    return out;
}

void printSpans(const LdInfoBlock& info, u16 blockSize) {
    const SpanEntry* spans = info.spans;
    // The span count comes from the record, and the limit keeps the loop inside the span array
    // even if that count is larger.
    const u32 count = info.parameters.spanDepth < kMaxSpans ? info.parameters.spanDepth : kMaxSpans;
    for (u32 s = 0; s < count; ++s) {
        std::string line;
        appendf(line, "\nSpan# %d                        :", int(s));
        appendf(line, "\n Start Block     : %lldMB", sizeInMb(spans[s].startBlock, blockSize));
        appendf(line, "\n # blocks        : %lldMB", sizeInMb(spans[s].numBlocks, blockSize));
        // The signed cast makes a reference of 0xFFFF print as -1.
        appendf(line, "\n Array Index     : %d", int(i16(spans[s].arrayRef)));
        text(line);
    }
}

void printVdProgress(const LdProgressBlock& progress) {
    // Active bits other than these four do not bring up the heading.
    if ((progress.active & (LD_ACTIVE_CC | LD_ACTIVE_BGI | LD_ACTIVE_INIT | LD_ACTIVE_RECON)) == 0) {
        return;
    }
    text("Progress Information\n");
    const struct {
        u32 bit;
        // Each line is used as a format string, so it must take exactly two integers: the
        // percentage, then the elapsed seconds.
        const char* line;
        u16 progress;
        u16 elapsed;
    } kOps[] = {
        {LD_ACTIVE_CC, "\tCheck Consistency in progress : Progress = %d; Elapsed Secs = %d\n", progress.ccProgress,
         progress.ccElapsed},
        {LD_ACTIVE_BGI, "\tBackground Initialization in progress : Progress = %d; Elapsed Secs = %d\n",
         progress.bgiProgress, progress.bgiElapsed},
        {LD_ACTIVE_INIT, "\tForeground Initialization in progress : Progress = %d; Elapsed Secs = %d\n",
         progress.initProgress, progress.initElapsed},
        {LD_ACTIVE_RECON, "\tReconstruction in progress : Progress = %d; Elapsed Secs = %d\n", progress.reconProgress,
         progress.reconElapsed},
    };
    for (const auto& op : kOps) {
        if (progress.active & op.bit) {
            std::string line;
            appendf(line, op.line, progressPercent(op.progress), int(op.elapsed));
            text(line);
        }
    }
}

} // namespace

// Reads the list once, then for each entry prints the summary from the list and the details from a
// fresh information record, followed by the drives from the manager's object tree. The first
// failed read ends the section with its status, leaving what was already printed in the log.
int AdpAllInOneLogCp::printLogicalDrives(CpController* unit) {
    Controller* controller = unit->getController();
    VdListBlock list;
    int status = dcmdReadBlock(controller, kOpVdListRead, &list);
    if (status != 0) {
        return status;
    }
    // Only the low 16 bits are taken as the count, so 0x10002 means 2 drives. The limit then keeps
    // the index inside the entry array.
    const u32 count = (list.count & 0xFFFF) < kMaxVds ? (list.count & 0xFFFF) : kMaxVds;
    text("\n\n# of Logical Drives :");
    number(count);
    newline();
    for (u32 k = 0; k < count; ++k) {
        const VdListEntry& entry = list.entries[k];
        text("\nLogical Drive# ");
        number(k);
        text("\n================");
        text("\n        Target ID            : ");
        number(entry.targetId);
        text("\n        Sequence Number      : ");
        number(entry.seqNum);
        // Sizes arrive as block counts; this one block size converts the list size, the spans and
        // the total. It is 0 when no drive could be found.
        const u16 blockSize = vdBlockSize(entry.targetId);
        textf("\n        Size                 : %lld MB", sizeInMb(entry.size, blockSize));
        LdInfoBlock vd;
        status = readLdInfoRecord(controller, entry.targetId, &vd);
        if (status != 0) {
            return status;
        }
        text("\n\nDetail Logical Drive Information");
        text("\n--------------------------------");
        newline();
        text("\nTarget ID                      : ");
        number(vd.properties.ldRef.targetId);
        text("\nSequence Number                : ");
        number(vd.properties.ldRef.seqNum);
        text("\nLogical Drive name             : ");
        text(fieldText(vd.properties.name));
        printRedundantSpace(vd);
        text(policyText(vd.properties));
        text(stateText(vd));
        printSpans(vd, blockSize);
        textf("\n\nTotal size of the logical drive: %lldMB", sizeInMb(vd.size, blockSize));
        printVdProgress(vd.progress);
        textf("\n%-30s: %d\n", "Logical Drive owner's Device ID", int(vd.ownerDeviceId));
        // Nothing here changes the configuration: one refresh serves every virtual drive.
        status = printVdDrives(entry.targetId, k == 0);
        if (status != 0) {
            return status;
        }
        newline();
        newline();
    }
    return 0;
}

// Asks only the first drive, taking its sector size for the whole virtual drive. A missing
// manager, a failed lookup, an empty list or a null first entry all give 0.
u16 AdpAllInOneLogCp::vdBlockSize(u8 targetId) {
    ArrayList<PhysicalDevice*> drives(kVdPdListRoom);
    u16 blockSize = 0;
    if (manager != nullptr && manager->getVdPds(&drives, targetId) == 0 && drives.size() > 0 &&
        drives.get(0) != nullptr) {
        drives.get(0)->getSectorSize(&blockSize);
    }
    return blockSize;
}

// RAID 5 under 2 and RAID 6 under 3 drives per span have no redundant space of their own.
void AdpAllInOneLogCp::printRedundantSpace(const LdInfoBlock& vd) {
    // Works in blocks and converts at the end. With one span, RAID 5 on 4 drives and 3000 blocks
    // gives 3000 / 3 = 1000, and RAID 6 on 6 drives and 4000 blocks gives 4000 / 4 * 2 = 2000.
    // Levels without a case print 0.
    const LdParamsPart& p = vd.parameters;
    u64 blocks = 0;
    switch (p.primaryRaidLevel) {
    case 1:
    case 17:
        blocks = vd.size * p.spanDepth;
        break;
    case 5:
        // The drive count check also protects the division: a single drive would make the divisor
        // 0, as 2 drives would for RAID 6 below.
        blocks = p.numDrives >= 2 ? vd.size / (p.numDrives - 1) * p.spanDepth : 0;
        break;
    case 6:
        blocks = p.numDrives >= 3 ? vd.size / (p.numDrives - 2) * p.spanDepth * 2 : 0;
        break;
    default:
        break;
    }
    const u16 blockSize = vdBlockSize(vd.properties.ldRef.targetId);
    textf("\n%s %u\n", "Total Redundant space(MB)       :", unsigned(u32(u64(sizeInMb(blocks, blockSize)))));
}

// Walks from disk groups to arrays to virtual drives and prints the drives of each array that
// lists the target id. A virtual drive spread over several arrays therefore gets one block per
// array, each with its own drive count.
int AdpAllInOneLogCp::printVdDrives(u8 targetId, bool refresh) {
    // The short circuit keeps the refresh from running unless the caller asked for it. Both
    // failures return -1 without a message.
    if (manager == nullptr || (refresh && manager->refresh() != 0)) {
        return -1;
    }
    List<DiskGroup*>* groups = nullptr;
    int status = manager->getDiskGroupList(&groups);
    if (status != 0 || groups == nullptr) {
        printMessage(MSG_DG_LIST_FAILED);
        // A null list with status 0 still has to count as a failure, so it becomes -1; the lists
        // below follow the same rule.
        return status != 0 ? status : -1;
    }
    for (u32 g = 0; g < groups->size(); ++g) {
        DiskGroup* group = groups->get(g);
        ArrayList<Array*>* arrays = nullptr;
        // A null group takes the same path as a failed call, so one message covers both.
        status = group ? group->getArrayList(&arrays) : -1;
        if (status != 0 || arrays == nullptr) {
            printMessage(MSG_GET_FAILED, "Array List");
            return status != 0 ? status : -1;
        }
        for (u32 a = 0; a < arrays->size(); ++a) {
            Array* array = arrays->get(a);
            if (array == nullptr) {
                printMessage(MSG_GET_FAILED, "Array");
                return -1;
            }
            ArrayList<VirtualDisk*>* vds = nullptr;
            status = array->getVdList(&vds);
            if (status != 0 || vds == nullptr) {
                printMessage(MSG_GET_FAILED, "VD");
                return status != 0 ? status : -1;
            }
            bool holds = false;
            // Stops at the first match, so an array is printed once at most; null entries are
            // passed over.
            for (u32 v = 0; v < vds->size() && !holds; ++v) {
                holds = vds->get(v) != nullptr && vds->get(v)->getLdRef() == targetId;
            }
            if (!holds) {
                continue;
            }
            ArrayList<PhysicalDevice*>* pds = nullptr;
            status = array->getPdList(&pds);
            if (status != 0 || pds == nullptr) {
                printMessage(MSG_GET_FAILED, "PD");
                return status != 0 ? status : -1;
            }
            text("Number of Physical Devices  : ");
            number(pds->size());
            newline();
            for (u32 i = 0; i < pds->size(); ++i) {
                if (i % 16 != 0) {
                    newline();
                }
                // A null entry keeps its place in the output with id 0, so the number of ids
                // matches the count printed above.
                u16 deviceId = 0;
                if (pds->get(i) != nullptr) {
                    pds->get(i)->getDeviceId(&deviceId);
                }
                text("Device IDs:     ");
                number(deviceId);
            }
        }
    }
    return 0;
}
