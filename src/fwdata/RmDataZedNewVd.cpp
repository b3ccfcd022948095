// New virtual drives of the configuration data: the target-id search, the build on the rows of a
// template drive and the build on drives named by enclosure and slot. Each sends a record that holds
// only the new arrays and the one new LD record; the new id is handed out only after a good write.
#include <algorithm>
#include <cstring>

#include "core/KrPrint.h"
#include "ctrl/Controller.h"
#include "fwdata/AllowedOps.h"
#include "fwdata/FwRead.h"
#include "fwdata/NewVdRecord.h"
#include "fwdata/NewVdSpec.h"
#include "fwdata/RmDataZed.h"
#include "fwdata/ZedData.h"
#include "fwdata/blocks/ConfigData.h"
#include "fwdata/blocks/DeviceLists.h"
#include "fwdata/blocks/PdInfo.h"
#include "raid/Adapter.h"
#include "raid/EnclSlotId.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElement.h"
#include "raid/VirtualDisk.h"

namespace {

// Smallest coerced size of a row's drives.
int rowMinSize(ArrayList<PhysicalDevice*>* row, u64* out) {
    u64 smallest = 0;
    for (u32 k = 0; k < row->size(); ++k) {
        PhysicalDevice* pd = row->get(k);
        u64 size = 0;
        // A null drive fails the whole row, so that rows which pass here can be used by
        // fillRowDrives without a null check.
        int status = pd == nullptr ? -1 : pd->getCoercedSize(&size);
        if (status != 0) {
            return status;
        }
        // The first drive sets the value; starting the minimum from the initial 0 would always
        // give 0.
        smallest = k == 0 ? size : std::min(smallest, size);
    }
    *out = smallest;
    return 0;
}

// Rows an LD record and its arrays can carry.
bool rowsFit(ArrayList<ArrayList<PhysicalDevice*>*>* rows) {
    // These limits keep the later writes inside the fixed drives and spans arrays of the records,
    // and the non-empty check lets callers read row 0.
    if (rows == nullptr || rows->size() == 0 || rows->size() > kMaxSpans) {
        return false;
    }
    for (u32 i = 0; i < rows->size(); ++i) {
        ArrayList<PhysicalDevice*>* row = rows->get(i);
        if (row == nullptr || row->size() == 0 || row->size() > kMaxArrayDrives) {
            return false;
        }
    }
    return true;
}

// Fills a new array record's drive entries from the row's drives, all online.
int fillRowDrives(ZedArrayRecord* array, ArrayList<PhysicalDevice*>* row) {
    array->numDrives = u8(row->size());
    for (u32 k = 0; k < row->size(); ++k) {
        ZedArrayDrive& entry = array->drives[k];
        // Device id and sequence number both come from the drive object; the first failed query
        // ends the fill and leaves the record half filled for the caller to discard.
        int status = row->get(k)->getDeviceId(&entry.deviceId);
        if (status == 0) {
            status = row->get(k)->getSeqNum(&entry.seqNum);
        }
        if (status != 0) {
            return status;
        }
        entry.state = PD_STATE_ONLINE;
    }
    return 0;
}

// Cache policy byte of a descriptor: write back unless write through, read ahead or adaptive, cached
// I/O unless direct, write cache with a bad battery.
u8 descriptorCachePolicy(const ZedNewVdSpec& spec) {
    // Write back, adaptive read ahead, cached I/O and caching with a bad battery give 0x01 | 0x0C
    // | 0x60 | 0x10 = 0x7D. A readPolicy other than 0 or 1 sets no read-ahead bit.
    u8 policy = 0;
    if (spec.writeThrough == 0) {
        policy |= 0x01;
    }
    if (spec.readPolicy == 0) {
        policy |= 0x04;
    } else if (spec.readPolicy == 1) {
        policy |= 0x0C;
    }
    if (spec.directIo == 0) {
        policy |= 0x60;
    }
    if (spec.cacheWhenBbuBad == 1) {
        policy |= 0x10;
    }
    return policy;
}

} // namespace

// Hands out the lowest id below the adapter's maximum that is not used, reserved or present in
// alsoTaken. With 0 and 1 used and 2 reserved it gives 3. When no id is left it returns -1 and
// leaves out untouched.
int RmDataZed::findFreeTargetId(u8* out, const ConfigView* alsoTaken) {
    Adapter* adapter = controllerAdapter(controller);
    u8 maxVds = 0;
    if (adapter == nullptr || adapter->getMaxVdCount(&maxVds) != 0) {
        return -1;
    }
    u8* reserved = nullptr;
    int status = readReservedIdsIfAny(adapter, &reserved);
    if (status != 0) {
        return status;
    }
    int result = -1;
    for (u32 t = 0; t < maxVds && result != 0; ++t) {
        const u8 id = u8(t);
        if (isTargetIdUsed(id, 0) || (reserved != nullptr && targetIdListHolds(reserved, id)) ||
            (alsoTaken != nullptr && alsoTaken->hasLdTargetId(id))) {
            continue;
        }
        *out = id;
        result = 0;
    }
    // The list belongs to this method once read; deleting it is harmless when it stayed null.
    delete[] reserved;
    return result;
}

// Success with a null *out means that neither snapshots nor SSD caching is on, so nothing is
// reserved. A list that is handed out must be released by the caller with delete[].
int RmDataZed::readReservedIdsIfAny(Adapter* adapter, u8** out) {
    *out = nullptr;
    u8 snapshots = 0;
    u8 ssdCaching = 0;
    int status = adapter->isSnapshotEnabled(&snapshots);
    if (status == 0) {
        status = adapter->isSscSupported(&ssdCaching);
    }
    // Both a failed query and two disabled features leave here; the status tells them apart, being
    // 0 only for the latter.
    if (status != 0 || (!snapshots && !ssdCaching)) {
        return status;
    }
    void* list = nullptr;
    // An unreadable list fails the search: a new drive must not take a reserved id.
    status = readReservedLdIds(&list);
    if (status == 0) {
        *out = static_cast<u8*>(list);
    }
    return status;
}

// Builds one new array per row and one virtual drive that spans them all. The settings come from
// vd, whose id object receives the new target id at the end. All queries come before the record is
// allocated, so their early returns have nothing to release.
int RmDataZed::addVdOnFreshPds(VirtualDisk* vd, ArrayList<ArrayList<PhysicalDevice*>*>* rows,
                               ZedNewVdSize* size) {
    VdIdZed* vdId = vd == nullptr ? nullptr : dynamic_cast<VdIdZed*>(vd->getId());
    if (vdId == nullptr || size == nullptr || !rowsFit(rows)) {
        return -1;
    }
    const u32 n = rows->size();
    u64 m = 0;
    u32 widest = 0;
    for (u32 i = 0; i < n; ++i) {
        u64 rowMin = 0;
        int status = rowMinSize(rows->get(i), &rowMin);
        if (status != 0) {
            return status;
        }
        // All arrays get the size of the smallest drive in any row: row minimums of 1000 and 900
        // blocks make it 900 throughout.
        m = i == 0 ? rowMin : std::min(m, rowMin);
        widest = std::max(widest, rows->get(i)->size());
    }
    u8* kept = nullptr;
    int status = zedData->readConfig(&kept, 0);
    if (status != 0) {
        return status;
    }
    // The view does not own the buffer: its destructor deletes only the drive look-up, so leaving
    // this method does not release the kept configuration.
    ConfigView keptView(kept);
    u8 code = 0;
    u8 strip = 0;
    u8 currentCache = 0;
    u8 defaultCache = 0;
    u8 encryption = 0;
    status = vd->getRaidLevel(&code);
    if (status == 0) {
        status = vd->getStripeSize(&strip);
    }
    if (status == 0) {
        status = vd->getCurrentCachePolicy(&currentCache);
    }
    if (status == 0) {
        status = vd->getDefaultCachePolicy(&defaultCache);
    }
    if (status == 0) {
        status = vd->getLdParam10(&encryption);
    }
    if (status != 0) {
        return status;
    }
    u64 mask = 0;
    zedData->getStripAlignMask(strip, &mask);
    // A requested size of 0, or one not below the largest, means the full size.
    const bool partial = size->requested != 0 && size->requested < size->largest;
    // The mask rounds down to whole strips: one that clears the low seven bits turns 1000 blocks
    // into 896.
    u64 perDrive = m & mask;
    if (partial) {
        // The requested total is divided evenly among the n rows before the per-drive share is
        // worked out. Level code 0 is refused for a partial size, but still passes with the full
        // size.
        if (code == 0 ||
            perDriveBlocks(code, size->requested / n, rows->get(0)->size(), true, &perDrive) != 0) {
            KrPrint::getInstance()->print("\nRaid level not of span type\n");
            return -1;
        }
    }
    u8 primary = 0;
    u8 qualifier = 0;
    if (recordLevel(code, widest, &primary, &qualifier) != 0) {
        return -1;
    }
    u8 targetId = 0;
    status = zedData->getFreeTargetId(&targetId);
    if (status != 0) {
        return status;
    }
    u8* record = newConfigRecord(n, 1);
    ConfigView view(record);
    for (u32 i = 0; i < n && status == 0; ++i) {
        ZedArrayRecord* array = view.array(i);
        // Each new array needs a reference of its own, so the search gets the kept records as well
        // as the i new ones already filled.
        array->arrayRef = freeArrayRef(&keptView, u16(keptView.arrayCount() + i), view, i);
        array->size = m & mask;
        status = fillRowDrives(array, rows->get(i));
    }
    if (status != 0) {
        // Only this failure path deletes the record here; afterwards it is handed to writeConfig.
        delete[] record;
        return status;
    }
    // The LD record's place is computed from the array count and record size in the header, so the
    // header must be filled before this call.
    ZedLdRecord* ld = view.ld(0);
    ld->properties.ldRef.targetId = targetId;
    ld->properties.currentCachePolicy = currentCache;
    ld->properties.defaultCachePolicy = defaultCache;
    ld->parameters.stripeSize = strip;
    ld->parameters.encryptionType = encryption;
    ld->parameters.state = 3;
    ld->parameters.numDrives = u8(rows->get(0)->size());
    ld->parameters.primaryRaidLevel = primary;
    ld->parameters.raidLevelQualifier = qualifier;
    ld->parameters.spanDepth = u8(n);
    ld->parameters.isSsdCache = size->ssdCache;
    ld->parameters.piSetting = size->piSetting;
    for (u32 s = 0; s < n; ++s) {
        // Spans name their arrays by reference, so this runs after the loop that assigned the
        // references.
        ld->spans[s].arrayRef = view.array(s)->arrayRef;
        ld->spans[s].numBlocks = perDrive;
    }
    status = writeConfig(record);
    if (status == 0) {
        // A failed write leaves the id object with the reference it had before.
        vdId->setLdRef(targetId);
    }
    return status;
}

// Builds a single-span virtual drive on the named drives. If one of them already stands in an
// array, the record repeats that array's reference and size and the new drive goes into it from
// spec->startBlock; otherwise a new array is described.
int RmDataZed::addVdOnPds(ZedNewVdSpec* spec) {
    if (spec == nullptr || spec->drives == nullptr || spec->drives->size() == 0 ||
        spec->drives->size() > kMaxArrayDrives) {
        return -1;
    }
    u8* pds = nullptr;
    u8* kept = nullptr;
    int status = zedData->readPdList(&pds);
    if (status == 0) {
        status = zedData->readConfig(&kept, 0);
    }
    if (status != 0) {
        return status;
    }
    const ConfigView& keptView = zedData->keptConfigView();
    const u32 d = spec->drives->size();
    // The drives: their device ids and information, and whether they stand in an array already.
    ZedPdInfo* infos = new ZedPdInfo[d];
    bool existing = false;
    u64 minDriveSize = 0;
    for (u32 k = 0; k < d && status == 0; ++k) {
        EnclSlotId* at = spec->drives->get(k);
        // A null entry becomes -1 and fails below before at is used again.
        const i32 deviceId = at == nullptr ? -1 : zedData->findPdDeviceId(at->getEnclId(), at->getSlot());
        status = deviceId < 0 ? -1 : readPdInfo(u16(deviceId), &infos[k]);
        // The look-up stops at the first drive found in an array, and getExistingArrayIndex is
        // read only after such a hit.
        if (status == 0 && !existing && zedData->findPdArray(at->getEnclId(), at->getSlot())) {
            existing = true;
        }
        // The minimum matters only for a new array; an existing one brings its own size.
        if (status == 0 && !existing) {
            minDriveSize = k == 0 ? infos[k].coercedSize : std::min(minDriveSize, infos[k].coercedSize);
        }
    }
    const ZedArrayRecord* home = existing ? keptView.array(zedData->getExistingArrayIndex()) : nullptr;
    u64 perDrive = 0;
    u64 mask = 0;
    zedData->getStripAlignMask(spec->stripExponent, &mask);
    u8 primary = 0;
    u8 qualifier = 0;
    // Both helpers must accept the level and drive count; the status test in front keeps an
    // earlier error code from being replaced by -1.
    if (status == 0 && (perDriveBlocks(spec->raidLevel, spec->size, d, false, &perDrive) != 0 ||
                        recordLevel(spec->raidLevel, d, &primary, &qualifier) != 0)) {
        status = -1;
    }
    u8 targetId = 0;
    if (status == 0) {
        status = zedData->getFreeTargetId(&targetId);
    }
    if (status != 0) {
        delete[] infos;
        return status;
    }
    u8* record = newConfigRecord(1, 1);
    ConfigView view(record);
    ZedArrayRecord* array = view.array(0);
    // An existing array is named by its own reference, whatever its place in the configuration.
    array->arrayRef = home ? home->arrayRef : freeArrayRef(&keptView, keptView.arrayCount(), view, 0);
    array->numDrives = u8(d);
    array->size = home ? home->size : minDriveSize;
    for (u32 k = 0; k < d; ++k) {
        array->drives[k].deviceId = infos[k].deviceId;
        array->drives[k].seqNum = infos[k].seqNum;
        // Drives of an existing array keep the state the firmware reported, so the write does not
        // declare one of them online; drives of a new array start online.
        array->drives[k].state = existing ? infos[k].firmwareState : u16(PD_STATE_ONLINE);
    }
    // The values needed are copied into the record by now, and the failure path above has its own
    // delete.
    delete[] infos;
    ZedLdRecord* ld = view.ld(0);
    ld->properties.ldRef.targetId = targetId;
    ld->properties.defaultCachePolicy = descriptorCachePolicy(*spec);
    // Default and current policy start out equal here, whereas addVdOnFreshPds copies the two
    // separately from its template.
    ld->properties.currentCachePolicy = ld->properties.defaultCachePolicy;
    ld->properties.powerSavingPolicy = spec->powerSavingPolicy;
    ld->properties.currentPowerSavingPolicy = spec->powerSavingPolicy;
    ld->parameters.stripeSize = spec->stripExponent;
    ld->parameters.state = 3;
    ld->parameters.numDrives = u8(d);
    ld->parameters.isSsdCache = spec->ssdCache;
    ld->parameters.piSetting = u8(spec->piSetting);
    ld->parameters.encryptionType = spec->encryptionType;
    ld->parameters.primaryRaidLevel = primary;
    ld->parameters.raidLevelQualifier = qualifier;
    ld->parameters.spanDepth = 1;
    ld->spans[0].arrayRef = array->arrayRef;
    ld->spans[0].startBlock = spec->startBlock;
    // The mask rounds the per-drive share down to whole strips, so the drive can come out slightly
    // smaller than the size asked for.
    ld->spans[0].numBlocks = perDrive & mask;
    status = writeConfig(record);
    if (status == 0) {
        // The id object is created only after a good write, so on a failure spec->newVdId keeps
        // what the caller put there.
        spec->newVdId = new VdIdZed(255, targetId, 0xFFFF);
    }
    return status;
}
