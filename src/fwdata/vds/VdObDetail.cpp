// The object-syntax detail of one virtual drive (show all).
#include <cstdio>
#include <cstring>

#include "core/json/Elements.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "fwdata/AllowedOps.h"
#include "fwdata/drives/DriveTexts.h"
#include "fwdata/drives/PdDataZed.h"
#include "fwdata/vds/VdDataZed.h"
#include "fwdata/vds/VdTexts.h"
#include "wire/blocks/LdInfo.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

const u32 kVdPdListRoom = 32;

struct ActiveOperation {
    u32 bit;
    u16 LdProgressBlock::*progress;
    const char* name;
    bool showsPause;
};

// In the order the first running one is reported.
const ActiveOperation kActiveOperations[] = {
    {LD_ACTIVE_CC, &LdProgressBlock::ccProgress, "Consistency Check", true},
    {LD_ACTIVE_INIT, &LdProgressBlock::initProgress, "Initialization", false},
    {LD_ACTIVE_BGI, &LdProgressBlock::bgiProgress, "Background Initialization", true},
    {LD_ACTIVE_RECON, &LdProgressBlock::reconProgress, "Reconstruction", true},
};

const char* const kDiskCacheTexts[] = {"Disk's Default", "Enabled"};
const char* const kEncryptionTexts[] = {"None", "FDE", "Controller Based"};

int byteStatus(int status) {
    return status & 0xFF;
}

std::string activeOperationText(const LdProgressBlock& p) {
    for (const ActiveOperation& op : kActiveOperations) {
        if (!(p.active & op.bit)) {
            continue;
        }
        char text[64] = {};
        if (op.showsPause && (p.paused[0] & op.bit)) {
            snprintf(text, sizeof text, "%s (paused)", op.name);
        } else {
            snprintf(text, sizeof text, "%s (%d%%)", op.name, progressPercent(p.*op.progress));
        }
        return text;
    }
    return "None";
}

std::string associatedText(const u32* refs) {
    const u32 count = targetListCount(refs);
    if (count == 0) {
        return "None";
    }
    std::string text;
    for (u32 i = 0; i < count; ++i) {
        text += std::to_string(targetListId(refs, i));
        if (i + 1 < count) {
            text += ",";
        }
    }
    return text;
}

bool adapterSays(Adapter* adapter, int (Adapter::*query)(u8*)) {
    u8 value = 0;
    return adapter != nullptr && (adapter->*query)(&value) == 0 && value != 0;
}

} // namespace

int VdDataZed::addDetailedInfo(json::Object& out) {
    json::Object row;
    int status = addToVdTable(row);
    if (status != 0) {
        return byteStatus(status);
    }
    const u8 target = targetId();
    char name[32] = {};
    json::Array rows;
    rows.Insert(row);
    snprintf(name, sizeof name, "/c%d/v%d", controllerIndex(controller), target);
    out[name] = rows;
    out["Legacy Message"] = getTableLegend();

    RaidManager* manager = RaidManager::getInstance(controller);
    if (manager == nullptr) {
        return byteStatus(-1);
    }
    ArrayList<PhysicalDevice*> pds(kVdPdListRoom);
    if ((status = manager->getVdPds(&pds, target)) != 0) {
        return byteStatus(status);
    }
    json::Array drives;
    for (u32 i = 0; i < pds.size(); ++i) {
        PhysicalDevice* pd = pds.get(i);
        u8 unavailable = 0;
        if (pd == nullptr) {
            continue;
        }
        if ((status = pd->isInfoUnavailable(&unavailable)) != 0) {
            return byteStatus(status);
        }
        if (unavailable) {
            continue;
        }
        json::Object driveRow;
        if ((status = pd->addToDriveTable(driveRow)) != 0) {
            return byteStatus(status);
        }
        if (!driveRow.Empty()) {
            drives.Insert(driveRow);
        }
    }
    snprintf(name, sizeof name, "PDs for VD %d", target);
    out[name] = drives;
    out["Legacy Message"] = PdDataZed::driveTableLegend();

    json::Object props;
    Adapter* adapter = controllerAdapter(controller);
    u8 value = 0;
    if (!isSsdCacheVd()) {
        u16 sector = 0;
        getSectorSize(&sector);
        if ((status = getStripeSize(&value)) != 0) {
            return byteStatus(status);
        }
        props["Strip Size"] = vdStripText(value, sector);
    }
    if (adapterSays(adapter, &Adapter::isEmulatedDriveSupported)) {
        u16 shift = 0;
        props["Is VD emulated"] = getEmulatedSectorSize(&shift) == 0 && shift != 0 ? "Yes" : "No";
    }
    if ((status = getSpanDepth(&value)) != 0) {
        return byteStatus(status);
    }
    props["Span Depth"] = json::Integer(value);
    if ((status = getNumDrives(&value)) != 0) {
        return byteStatus(status);
    }
    props["Number of Drives Per Span"] = json::Integer(value);
    if ((status = getDiskCachePolicy(&value)) != 0) {
        return byteStatus(status);
    }
    props["Disk Cache Policy"] = value < 2 ? kDiskCacheTexts[value] : "Disabled";
    if ((status = getLdParam10(&value)) != 0) {
        return byteStatus(status);
    }
    props["Encryption"] = value < 3 ? kEncryptionTexts[value] : "";
    LdProgressBlock progress;
    if ((status = getProgress(&progress)) != 0) {
        return byteStatus(status);
    }
    props["Active Operations"] = activeOperationText(progress);
    const bool hidden = isSsdCacheVd() || isRecoveryVd() == 1;
    props["Exposed to OS"] = hidden ? "No" : "Yes";
    if (isSsdCacheVd()) {
        u32* refs = nullptr;
        if (getPdRefList(&refs) != 0) {
            refs = nullptr; // a missing list counts as empty
        }
        props["Target ID of associated VDs"] = associatedText(refs);
        delete[] refs;
    }
    char date[32] = {};
    char time[32] = {};
    const bool created = getCreationDateTime(date, time) == 0;
    props["Creation Date"] = created ? date : "N/A";
    props["Creation Time"] = created ? time : "N/A";
    snprintf(name, sizeof name, "VD%d Properties", target);
    out[name] = props;
    return 0;
}
