// The legacy report of one virtual drive (VdDataZed::toString).
#include <cstring>

#include "core/TableLookup.h"
#include "wire/FwOpcodes.h"
#include "fwdata/AllowedOps.h"
#include "fwdata/FwRead.h"
#include "fwdata/ReportText.h"
#include "fwdata/vds/VdDataZed.h"
#include "fwdata/vds/VdTexts.h"
#include "wire/blocks/CtrlInfoBlock.h"
#include "wire/blocks/DeviceLists.h"
#include "raid/Adapter.h"
#include "raid/RaidElement.h"

namespace {

constexpr u8 kSscCachesWrites = 0x02; // controller information byte 1529

struct Capabilities {
    u8 ssc = 0;
    u8 emulated = 0;
    u8 ldPowerSavings = 0;
    u8 powerSaveMaxWithCache = 0;
    u8 ldBbm = 0;
    u8 pi = 0;
};

// A failing query counts as no support.
u8 flagOf(Adapter* adapter, int (Adapter::*query)(u8*)) {
    u8 value = 0;
    return (adapter->*query)(&value) == 0 ? value : 0;
}

const char* const kStateTexts[] = {"Offline", "Partially Degraded", "Degraded"};

const char* const kAccessTexts[] = {"Read/Write", "Read/Write", "Read Only", "Blocked"};

const char* const kDiskCacheTexts[] = {"Disk's Default", "Enabled"};

const char* const kEncryptionTexts[] = {"None", "FDE", "Controller Based"};

const CodeText kPowerTexts[] = {
    {1, "Automatic"}, {5, "Automatic"}, {2, "Maximum"}, {254, "None"}, {0, "Controller Defined"},
};

std::string powerText(u8 value, u8 maxWithCache) {
    if (value == 6) {
        return maxWithCache ? "Maximum without caching" : "Maximum";
    }
    return textOfCode(kPowerTexts, value, "");
}

std::string piText(u8 value) {
    if (value == 0) {
        return "No PI\n";
    }
    std::string text;
    if (value <= 7) {
        appendf(text, "PI with type %d\n", value);
    } else if (value == 8) {
        text = " Proprietary type\n";
    } else {
        text = "PI Unknown \n";
    }
    return text;
}

void appendCachePolicyLine(std::string& text, const char* label, u8 policy) {
    text += label;
    text += (policy & 0x01) ? "WriteBack, " : "WriteThrough, ";
    u8 read = policy & 0x0C;
    text += read == 0x0C ? "ReadAdaptive, " : read == 0x04 ? "ReadAhead, " : "ReadAheadNone, ";
    text += (policy & 0x60) == 0x60 ? "Cached, " : "Direct, ";
    text += (policy & 0x10) ? "Write Cache OK if Bad BBU" : "No Write Cache if Bad BBU";
    text += "\n";
}

struct ProgressRow {
    u32 bit;
    const char* format;
};
const ProgressRow kProgressRows[] = {
    {0x01, "  Check Consistency        : Completed %d%%, Taken %d min.\n"},
    {0x02, "  Background Initialization: Completed %d%%, Taken %d min.\n"},
    {0x04, "  Foreground Initialization: Completed %d%%, Taken %d min.\n"},
    {0x08, "  Reconstruction           : Completed %d%%, Taken %d min.\n"},
};

std::string progressLines(const LdProgressBlock& p) {
    const u16 pairs[4][2] = {{p.ccProgress, p.ccElapsed},
                             {p.bgiProgress, p.bgiElapsed},
                             {p.initProgress, p.initElapsed},
                             {p.reconProgress, p.reconElapsed}};
    std::string text;
    if ((p.active & 0x0F) == 0) {
        return text;
    }
    text = "Ongoing Progresses:\n";
    for (u32 i = 0; i < 4; ++i) {
        if (p.active & kProgressRows[i].bit) {
            appendf(text, kProgressRows[i].format, progressPercent(pairs[i][0]),
                    int(pairs[i][1] / 60));
        }
    }
    return text;
}

const char* yesNo(bool value) {
    return value ? "Yes" : "No";
}

} // namespace

const char* vdStateText(u8 state) {
    return state < sizeof kStateTexts / sizeof kStateTexts[0] ? kStateTexts[state] : "Optimal";
}

std::string vdStripText(u8 strip, u16 sector) {
    if (strip == 0) {
        return "512Bytes";
    }
    if (sector == 0) {
        sector = 512;
    }
    return strip <= 64 ? sizeText(static_cast<u64>(sector / 512) << (strip - 1)) : sizeText(0);
}

std::string vdNameText(const LdPropsBlock& props) {
    return std::string(props.name, strnlen(props.name, sizeof props.name));
}

u32 targetListCount(const u32* list) {
    return list ? list[1] : 0;
}

u8 targetListId(const u32* list, u32 index) {
    return reinterpret_cast<const u8*>(list)[kTargetIdListIdsOffset + index];
}

std::string VdDataZed::toString() {
    if (readInfo() != 0 || ldInfo == nullptr) {
        return std::string();
    }
    // A copy: the getters below may read the record again and replace it.
    const LdInfoBlock record = *ldInfo;
    const LdPropsBlock& props = record.properties;
    const LdParamsPart& prm = record.parameters;

    Adapter* adapter = controllerAdapter(controller);
    if (adapter == nullptr) {
        return std::string();
    }
    Capabilities caps;
    if (adapter->isSscSupported(&caps.ssc) != 0) {
        return std::string();
    }
    u32* refs = nullptr;
    if (getPdRefList(&refs) != 0) {
        if (caps.ssc) {
            return std::string();
        }
        refs = nullptr;
    }
    std::string text;
    text.reserve(kReportRoom);
    u16 sector = 0;
    getSectorSize(&sector);

    if (prm.isSsdCache == 1) {
        text = "Virtual Drive Type: Velotier \n";
        appendf(text, "Name:%s\n", vdNameText(props).c_str());
        appendf(text, "Size:%s\n", sizeText(blocksToKb(record.size, sector)).c_str());
        text += "Target Id of the Associated LDs : ";
        if (targetListCount(refs) == 0) {
            text += "None ";
        }
        for (u32 i = 0; i < targetListCount(refs); ++i) {
            appendf(text, "%d,", targetListId(refs, i));
        }
        text.back() = '\n';
        appendCachePolicyLine(text, "Default Cache Policy: ", props.defaultCachePolicy);
        appendCachePolicyLine(text, "Current Cache Policy: ", props.currentCachePolicy);
        delete[] refs;
        return text;
    }

    caps.emulated = flagOf(adapter, &Adapter::isEmulatedDriveSupported);
    caps.ldPowerSavings = flagOf(adapter, &Adapter::isLdPowerSavingsSupported);
    caps.powerSaveMaxWithCache = flagOf(adapter, &Adapter::isPowerSaveMaxWithCacheSupported);
    caps.ldBbm = flagOf(adapter, &Adapter::isLdBbmSupported);
    caps.pi = flagOf(adapter, &Adapter::isPISupported);

    const std::string stripText = vdStripText(prm.stripeSize, sector);
    if (prm.stripeSize != 0 && sector == 0) {
        sector = 512; // the lines below show the sector size the strip was counted in
    }
    bool recovery = (record.recoveryFlags & 0x01) != 0;
    u64 size = 0;
    u64 redundancy = 0;
    if (recovery) {
        size = record.size;
    } else {
        getSizes(&size, &redundancy);
    }
    u16 shift = 0;
    getEmulatedSectorSize(&shift);
    u8 level = 0;
    getRaidLevel(&level);

    // Runs of lines go in with one format each: every appendf call has a fixed cost.
    appendf(text,
            "Name                :%s\nRAID Level          : Primary-%d, Secondary-%d, RAID Level Qualifier-%d\n"
            "Size                : %s\nPhysical Sector Size: %d\nLogical Sector Size : %d\n",
            vdNameText(props).c_str(), level, prm.secondaryRaidLevel, prm.raidLevelQualifier,
            sizeText(blocksToKb(size, sector)).c_str(), sector, shift < 16 ? sector << shift : 0);
    if (caps.emulated) {
        text += shift != 0 ? "Is VD emulated      : Yes\n" : "Is VD emulated      : No\n";
    }
    if (!recovery) {
        std::string second = sizeText(blocksToKb(redundancy, sector));
        if (level == 0) {
            text += "Parity Size         : 0\n";
        } else if (level == 1) {
            appendf(text, "Mirror Data         : %s\n", second.c_str());
        } else if (level == 5 || level == 6) {
            appendf(text, "Parity Size         : %s\n", second.c_str());
        } else {
            delete[] refs;
            return std::string();
        }
    }
    appendf(text, "State               : %s\nStrip Size          : %s\n", vdStateText(prm.state), stripText.c_str());
    if (prm.spanDepth >= 2) {
        appendf(text, "Number Of Drives per span:%d\n", prm.numDrives);
    } else {
        appendf(text, "Number Of Drives    : %d\n", prm.numDrives);
    }
    char date[32] = {};
    char time[32] = {};
    bool created = getCreationDateTime(date, time) == 0;
    appendf(text, "Span Depth          : %d\nCreation Date \t: %s\nCreation Time \t: %s\n", prm.spanDepth,
            created ? date : "N/A", created ? time : "N/A");
    appendCachePolicyLine(text, "Default Cache Policy: ", props.defaultCachePolicy);
    appendCachePolicyLine(text, "Current Cache Policy: ", props.currentCachePolicy);
    appendf(text, "Default Access Policy: %s\nCurrent Access Policy: %s\n",
            props.accessPolicy <= 3 ? kAccessTexts[props.accessPolicy] : "Read/Write",
            prm.currentAccessPolicy == 0 || prm.currentAccessPolicy == 2 || prm.currentAccessPolicy == 3
                ? kAccessTexts[prm.currentAccessPolicy]
                : " ");
    if (prm.isSsdCache == 0 && prm.currentAccessPolicy == 3 && props.accessPolicy != 3 &&
        prm.accessReason == 1) {
        text += "Reason for difference in Access Policy: Associated Velotier - SSD Caching virtual drive is "
                "offline\n";
    }
    appendf(text, "Disk Cache Policy   : %s\n",
            props.diskCachePolicy <= 1 ? kDiskCacheTexts[props.diskCachePolicy] : "Disabled");
    if (prm.preservedCache != 0) {
        text += "Preserved Cache Data: Yes\n";
    }
    text += progressLines(record.progress);
    appendf(text, "Encryption Type     : %s\n",
            prm.encryptionType <= 2 ? kEncryptionTexts[prm.encryptionType] : "");
    if (caps.ldPowerSavings) {
        appendf(text,
                "Default Power Savings Policy: %s\nCurrent Power Savings Policy: %s\n"
                "Can spin up in 1 minute: %s\nLD has drives that support T10 power conditions: %s\n"
                "LD's IO profile supports MAX power savings with cached writes: %s\n",
                powerText(props.powerSavingPolicy, caps.powerSaveMaxWithCache).c_str(),
                powerText(props.currentPowerSavingPolicy, caps.powerSaveMaxWithCache).c_str(),
                yesNo(prm.powerFlags & 0x01), yesNo(prm.powerFlags & 0x02), yesNo(prm.powerFlags & 0x04));
    }
    if (caps.ldBbm) {
        appendf(text, "Bad Blocks Exist: %s\n", yesNo(prm.badBlocks != 0));
    }
    if (caps.pi) {
        appendf(text, "PI type: %s\n", piText(prm.piSetting).c_str());
    }

    std::string cached = "No";
    u8 own = targetId();
    for (u32 i = 0; i < targetListCount(refs); ++i) {
        if (targetListId(refs, i) != own) {
            continue;
        }
        cached = "Yes\n";
        CtrlInfoBlock* infoBlock = new CtrlInfoBlock;
        if (infoBlock != nullptr &&
            dcmdRead(controller, kOpCtrlInfoRead, 0, infoBlock, sizeof *infoBlock) == 0) {
            cached += (infoBlock->sscStatus & kSscCachesWrites) ? "Velotier Type : Read and Write"
                                                                : "Velotier Type : Read Only";
        }
        delete infoBlock;
        break;
    }
    appendf(text, "Is VD Cached: %s\n", cached.c_str());
    delete[] refs;
    return text;
}
