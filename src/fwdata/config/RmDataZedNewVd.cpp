// New virtual drives of the configuration data: the target-id search, the builds from the plans (on fresh
// drives, one new array per span; on a drive group's free space, whose arrays carry the new span), the
// build on the rows of a template drive and the build on drives named by enclosure and slot. Each sends a
// record that holds only the arrays and the one new LD record; the new id is handed out only after a
// good write.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/KrPrint.h"
#include "ctrl/Controller.h"
#include "ctrl/ExpLd.h"
#include "fwdata/AllowedOps.h"
#include "fwdata/FwRead.h"
#include "fwdata/config/NewVdRecord.h"
#include "fwdata/config/NewVdSpec.h"
#include "fwdata/config/RmDataZed.h"
#include "fwdata/ZedData.h"
#include "wire/blocks/ConfigData.h"
#include "wire/blocks/CtrlInfoBlock.h"
#include "wire/blocks/DeviceLists.h"
#include "wire/blocks/PdInfo.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "core/EnclSlotId.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElement.h"
#include "raid/UnCfgdVdOnFreeSpOnPd.h"
#include "raid/UnCfgdVdOnFreshPd.h"
#include "raid/VirtualDisk.h"

namespace {

// Smallest coerced size of a row's drives.
int rowMinSize(ArrayList<PhysicalDevice*>* row, u64* out) {
    // An empty row yields 0, and a null drive fails with -1. addVdOnFreshPds relies on the latter,
    // since fillRowDrives later uses the same drives without a null test.
    u64 smallest = 0;
    for (u32 k = 0; k < row->size(); ++k) {
        PhysicalDevice* pd = row->get(k);
        u64 size = 0;
        int status = pd == nullptr ? -1 : pd->getCoercedSize(&size);
        if (status != 0) {
            return status;
        }
        // The first drive seeds the minimum; starting from the initial 0 would make every result
        // 0.
        smallest = k == 0 ? size : std::min(smallest, size);
    }
    *out = smallest;
    return 0;
}

// Rows an LD record and its arrays can carry.
bool rowsFit(ArrayList<ArrayList<PhysicalDevice*>*>* rows) {
    // Checked before a record is built, because rows index its spans and arrays and drives index
    // the entries of an array, all bounded by kMaxSpans and kMaxArrayDrives.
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
int fillRowDrives(ArrayRecord* array, ArrayList<PhysicalDevice*>* row) {
    array->numDrives = u8(row->size());
    for (u32 k = 0; k < row->size(); ++k) {
        ArrayDriveEntry& entry = array->drives[k];
        // Each entry pairs the device id with the drive's current sequence number. The first
        // failed read ends the loop with the entries half filled, so the caller must drop the
        // record.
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
    // A descriptor with all four settings 0 gives 0x01 + 0x04 + 0x60 = 0x65; readPolicy 1 instead
    // turns that into 0x6D. Any other readPolicy leaves both read bits clear.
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

// Byte 1456 bit 4 of the controller information: the controller has cache memory.
bool hasCacheMemory(const CtrlInfoBlock& info) {
    return (info.hwPresent[0] >> 4 & 1) != 0;
}

// The LD record fields every plan gives: name, policies, level, strip.
int fillPlanLd(UnConfiguredVd* plan, bool cacheMemory, u8 numDrives, u8 spanDepth, LdRecord* ld) {
    u8 policy = 0;
    int status = RmDataZed::planCachePolicy(plan, cacheMemory, &policy);
    if (status != 0) {
        return status;
    }
    // A new drive starts with its current policy equal to its default one.
    ld->properties.defaultCachePolicy = policy;
    ld->properties.currentCachePolicy = policy;
    char* name = nullptr;
    u8 code = 0;
    status = plan->getDiskCachePolicy(&ld->properties.diskCachePolicy);
    if (status == 0) {
        status = plan->getName(&name);
    }
    if (status == 0) {
        status = plan->getRaidLevel(&code);
    }
    if (status == 0) {
        status = plan->getStripSize(&ld->parameters.stripeSize);
    }
    if (status == 0) {
        status = plan->getEncryptionType(&ld->parameters.encryptionType);
    }
    if (status != 0) {
        return status;
    }
    if (name != nullptr) {
        // At most one byte less than the field is copied, so a name that long is terminated only
        // by the zero already in the last byte of the record.
        std::strncpy(ld->properties.name, name, sizeof ld->properties.name - 1);
    }
    // The same state value that fillGroupArray takes for an optimal drive.
    ld->parameters.state = 3;
    ld->parameters.numDrives = numDrives;
    ld->parameters.spanDepth = spanDepth;
    return recordLevel(code, numDrives, &ld->parameters.primaryRaidLevel, &ld->parameters.raidLevelQualifier);
}

} // namespace

// Takes the lowest id below the adapter's limit that is not in the configuration, not reserved and
// not in alsoTaken. With a limit of 4, ids 0 and 1 in use and 2 reserved, it gives 3. When every
// id is taken it returns -1 and leaves out untouched.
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
    // Doubles as the loop's stop flag: it turns 0 once an id is found.
    int result = -1;
    for (u32 t = 0; t < maxVds && result != 0; ++t) {
        const u8 id = u8(t);
        if (isVdInConfig(id, 0) || (reserved != nullptr && targetIdListHolds(reserved, id)) ||
            (alsoTaken != nullptr && alsoTaken->hasLdTargetId(id))) {
            continue;
        }
        *out = id;
        result = 0;
    }
    delete[] reserved;
    return result;
}

// Success with a null list means that neither snapshots nor SSD caching is on, so nothing is
// reserved. Otherwise the caller owns the list and frees it with delete[].
int RmDataZed::readReservedIdsIfAny(Adapter* adapter, u8** out) {
    *out = nullptr;
    u8 snapshots = 0;
    u8 ssdCaching = 0;
    int status = adapter->isSnapshotEnabled(&snapshots);
    if (status == 0) {
        status = adapter->isSscSupported(&ssdCaching);
    }
    // Covers two exits: a failed query returns its error, and two disabled features return the 0
    // that status then holds.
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

// Builds one array and one span per row. vd supplies the settings and, through its id object,
// receives the new target id; size tells how much of the possible space to use.
int RmDataZed::addVdOnFreshPds(VirtualDisk* vd, ArrayList<ArrayList<PhysicalDevice*>*>* rows,
                               ZedNewVdSize* size) {
    // An id object of another type gives null here and ends in -1 before anything is read or
    // written.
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
        // The smallest drive over all rows sets the size for every array, so the spans come out
        // equal.
        m = i == 0 ? rowMin : std::min(m, rowMin);
        widest = std::max(widest, rows->get(i)->size());
    }
    u8* kept = nullptr;
    int status = zedData->readConfig(&kept, 0);
    if (status != 0) {
        return status;
    }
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
    // A requested size of 0, or one at or above the largest, means the full size; only a smaller
    // request is worked out per span.
    const bool partial = size->requested != 0 && size->requested < size->largest;
    // The mask rounds down to the strip alignment. If it clears the low 7 bits, a size of 1000
    // becomes 896.
    u64 perDrive = m & mask;
    if (partial) {
        // Each span gets an equal share, taken by integer division: 3000 over 3 rows gives 1000
        // for each. The result replaces the full size in perDrive. Level code 0 has no partial
        // size here and is refused.
        if (code == 0 ||
            perDriveBlocks(code, size->requested / n, rows->get(0)->size(), true, &perDrive) != 0) {
            KrPrint::getInstance()->print("\nRaid level not of span type\n");
            return -1;
        }
    }
    u8 primary = 0;
    u8 qualifier = 0;
    // Done before the id search and the allocation, so a level that can't be expressed leaves
    // nothing to free.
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
        ArrayRecord* array = view.array(i);
        // The new reference must differ from the kept arrays and from the i arrays already placed
        // in this record, so both views are passed. With 2 arrays kept, row 1 passes 3 as the
        // number.
        array->arrayRef = freeArrayRef(&keptView, u16(keptView.arrayCount() + i), view, i);
        // Holds the full aligned size even when the drive uses only part of it; the part used goes
        // into the span below.
        array->size = m & mask;
        status = fillRowDrives(array, rows->get(i));
    }
    if (status != 0) {
        delete[] record;
        return status;
    }
    LdRecord* ld = view.ld(0);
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
        // Arrays must have their references by now: a span finds its array by reference, not by
        // position.
        ld->spans[s].arrayRef = view.array(s)->arrayRef;
        ld->spans[s].numBlocks = perDrive;
    }
    // The record is freed here only on the paths that leave before this call; after it, the record
    // must not be touched.
    status = writeConfig(record);
    if (status == 0) {
        vdId->setLdRef(targetId);
    }
    return status;
}

// Creates a drive with a single span on the listed slots. They are either fresh drives, which form
// a new array, or drives of an existing array, whose record is then sent again with the new drive
// on it.
int RmDataZed::addVdByEnclSlot(ZedNewVdSpec* spec) {
    if (spec == nullptr || spec->drives == nullptr || spec->drives->size() == 0 ||
        spec->drives->size() > kMaxArrayDrives) {
        return -1;
    }
    u8* pds = nullptr;
    u8* kept = nullptr;
    // The drive list is read before the lookups by enclosure and slot below; pds itself is not
    // used again.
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
    PdInfoBlock* infos = new PdInfoBlock[d];
    bool existing = false;
    u64 minDriveSize = 0;
    for (u32 k = 0; k < d && status == 0; ++k) {
        EnclSlotId* at = spec->drives->get(k);
        // A null slot entry becomes -1, which also sets the status that keeps the later steps from
        // using the null pointer. The signed type keeps -1 apart from a real 16-bit id.
        const i32 deviceId = at == nullptr ? -1 : zedData->findPdDeviceId(at->getEnclId(), at->getSlot());
        status = deviceId < 0 ? -1 : getPdInfo(u16(deviceId), &infos[k]);
        // The search ends at the first drive found in an array, so no later lookup comes between
        // this hit and the getExistingArrayIndex call after the loop.
        if (status == 0 && !existing && zedData->findPdArray(at->getEnclId(), at->getSlot())) {
            existing = true;
        }
        if (status == 0 && !existing) {
            // Matters only while every drive so far is fresh; an existing array brings its own
            // size.
            minDriveSize = k == 0 ? infos[k].coercedSize : std::min(minDriveSize, infos[k].coercedSize);
        }
    }
    const ArrayRecord* home = existing ? keptView.array(zedData->getExistingArrayIndex()) : nullptr;
    u64 perDrive = 0;
    u64 mask = 0;
    zedData->getStripAlignMask(spec->stripExponent, &mask);
    u8 primary = 0;
    u8 qualifier = 0;
    // The whole size goes in as that of one unspanned set of d drives, unlike the builds that
    // divide by the span count first.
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
    ArrayRecord* array = view.array(0);
    // An existing array is named by its own reference, whatever its place in the configuration.
    array->arrayRef = home ? home->arrayRef : freeArrayRef(&keptView, keptView.arrayCount(), view, 0);
    array->numDrives = u8(d);
    // Shrinking or growing an existing array is not meant here, so its recorded size is passed on
    // unchanged.
    array->size = home ? home->size : minDriveSize;
    for (u32 k = 0; k < d; ++k) {
        array->drives[k].deviceId = infos[k].deviceId;
        array->drives[k].seqNum = infos[k].seqNum;
        // Drives of an existing array keep the state the firmware reported; only fresh ones are
        // declared online.
        array->drives[k].state = existing ? infos[k].firmwareState : u16(PD_STATE_ONLINE);
    }
    delete[] infos;
    LdRecord* ld = view.ld(0);
    ld->properties.ldRef.targetId = targetId;
    ld->properties.defaultCachePolicy = descriptorCachePolicy(*spec);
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
    // Places the drive inside the array, which matters when other drives already occupy part of
    // it.
    ld->spans[0].startBlock = spec->startBlock;
    // Rounded down to the strip alignment: with a mask that clears the low 7 bits, 1000 blocks
    // become 896.
    ld->spans[0].numBlocks = perDrive & mask;
    status = writeConfig(record);
    if (status == 0) {
        spec->newVdId = new VdIdZed(255, targetId, 0xFFFF);
    }
    return status;
}

// Turns the plan's four settings into one policy byte, with bits that depend on whether the
// controller has cache memory. All settings 0 give 0x65 with cache memory and 0x04 without. Values
// outside the handled ones leave their bits as they are.
int RmDataZed::planCachePolicy(UnConfiguredVd* plan, bool cacheMemory, u8* out) {
    u8 read = 0;
    u8 write = 0;
    u8 io = 0;
    u8 badBbu = 0;
    int status = plan->getReadPolicy(&read);
    if (status == 0) {
        status = plan->getWritePolicy(&write);
    }
    if (status == 0) {
        status = plan->getIoPolicy(&io);
    }
    if (status == 0) {
        status = plan->getCacheWhenBbuBad(&badBbu);
    }
    if (status != 0) {
        return status;
    }
    u8 policy = 0;
    if (read == 0) {
        policy = u8((policy | 0x04) & ~0x08);
    } else if (read == 1) {
        policy |= 0x0C;
    } else if (read == 2) {
        policy &= u8(~0x0C);
    }
    // Write setting 0 is honoured only with cache memory, while 3 sets both write bits regardless
    // of it.
    if (write == 0) {
        policy = u8((policy & ~0x01) | (cacheMemory ? 0x01 : 0));
    } else if (write == 1) {
        policy &= u8(~0x01);
    } else if (write == 3) {
        policy |= 0x11;
    }
    if (io == 0) {
        policy = u8(cacheMemory ? policy | 0x60 : policy & ~0x60);
    } else if (io == 1) {
        policy &= u8(~0x60);
    }
    // Must follow the write step, whose 0x10 bit it may clear. Write setting 3 keeps that bit even
    // when badBbu is 0: read 0, write 3, io 1 and badBbu 0 give 0x15. Without cache memory badBbu
    // has no effect.
    if (cacheMemory && badBbu == 0) {
        policy = u8(write == 3 ? policy | 0x10 : policy & ~0x10);
    } else if (cacheMemory && badBbu == 1) {
        policy |= 0x10;
    }
    *out = policy;
    return 0;
}

// Builds the record but does not send it. On success the caller owns the buffer in out; on failure
// nothing is handed over and neither output is written.
int RmDataZed::buildFreshPlanConfig(UnCfgdVdOnFreshPd* plan, u8** out, u8* targetIdOut) {
    Adapter* adapter = controllerAdapter(controller);
    if (plan == nullptr || adapter == nullptr) {
        return -1;
    }
    u8 srl3 = 0;
    u8 slicing = 0;
    int status = adapter->isSrl3Supported(&srl3);
    if (status == 0) {
        status = adapter->isSlicingSpannedArraysSupported(&slicing);
    }
    if (status != 0) {
        return status;
    }
    UnCfgdVdOnFreshPd::SpanList* rows = *plan->getPdList();
    // An adapter that reports both features is refused, as are rows beyond the record's limits.
    if ((srl3 && slicing) || !rowsFit(rows)) {
        return -1;
    }
    const u32 n = rows->size();
    u8* kept = nullptr;
    status = zedData->readConfig(&kept, 0);
    if (status != 0) {
        return status;
    }
    const ConfigView& keptView = zedData->keptConfigView();
    std::vector<u64> rowMin(n, 0);
    u64 smallest = 0;
    for (u32 i = 0; i < n; ++i) {
        // Keeps each row's own minimum beside the overall one, because which of them sets the
        // array size depends on srl3.
        status = plan->getMinPdSize(rows->get(i), &rowMin[i]);
        if (status != 0) {
            return status;
        }
        smallest = i == 0 ? rowMin[i] : std::min(smallest, rowMin[i]);
    }
    CtrlInfoBlock info;
    // From here each step runs only if the one before succeeded, so a single test after the chain
    // returns the first error.
    status = dcmdRead(controller, kOpCtrlInfoRead, 0, &info, sizeof info);
    u64 mask = 0;
    u8 code = 0;
    u64 size = 0;
    u64 maxSize = 0;
    u8 ssd = 0;
    if (status == 0) {
        status = plan->getStripAlignMask(&mask);
    }
    if (status == 0) {
        status = plan->getRaidLevel(&code);
    }
    if (status == 0) {
        status = plan->getSize(&size);
    }
    if (status == 0) {
        status = plan->computeMaxSize(&maxSize);
    }
    if (status == 0) {
        status = plan->isSsdCache(&ssd);
    }
    if (status != 0) {
        return status;
    }
    u8 targetId = 0;
    // The id is chosen before the record is allocated, so a full controller needs no cleanup.
    status = findFreeTargetId(&targetId);
    if (status != 0) {
        return status;
    }
    u8* record = newConfigRecord(n, 1);
    ConfigView view(record);
    for (u32 i = 0; i < n && status == 0; ++i) {
        ArrayRecord* array = view.array(i);
        array->arrayRef = freeArrayRef(&keptView, u16(keptView.arrayCount() + i), view, i);
        // With srl3 each array keeps its own row's size, otherwise all take the smallest. Row
        // minima of 1000 and 800, with a mask that alters neither, give 1000 and 800 in the first
        // case and 800 twice in the second.
        array->size = (srl3 ? rowMin[i] : smallest) & mask;
        status = fillRowDrives(array, rows->get(i));
    }
    LdRecord* ld = view.ld(0);
    if (status == 0) {
        status = fillPlanLd(plan, hasCacheMemory(info), u8(rows->get(0)->size()), u8(n), ld);
    }
    ld->properties.ldRef.targetId = targetId;
    ld->parameters.isSsdCache = ssd;
    // An SSD cache skips both settings, so the record keeps the values it was created with.
    if (status == 0 && !ssd) {
        status = plan->getPowerSavingPolicy(&ld->properties.powerSavingPolicy);
        if (status == 0) {
            status = plan->getEnablePi(&ld->parameters.piSetting);
        }
    }
    const bool spanned = isSpannedCode(code);
    // Value 3 goes only with a spanned level on a controller with srl3, the same case in which
    // span sizes may differ.
    ld->parameters.secondaryRaidLevel = spanned && srl3 ? 3 : 0;
    for (u32 s = 0; s < n && status == 0; ++s) {
        SpanEntry& span = ld->spans[s];
        span.arrayRef = view.array(s)->arrayRef;
        const u32 d = rows->get(s)->size();
        // An unspanned level passes the whole size to the calculation, and a spanned one below the
        // maximum passes an equal share: size 600 on 2 rows gives 300 each. At the maximum the
        // calculation is bypassed and the span takes the same value as its array's size, so it
        // fills the array.
        if (!spanned) {
            status = perDriveBlocks(code, size, d, false, &span.numBlocks);
        } else if (size < maxSize) {
            status = perDriveBlocks(code, size / n, d, true, &span.numBlocks);
        } else {
            span.numBlocks = (srl3 ? rowMin[s] : smallest) & mask;
        }
    }
    // Common exit for every failure after the allocation; the fields set meanwhile go with the
    // record.
    if (status != 0) {
        delete[] record;
        return status;
    }
    *out = record;
    *targetIdOut = targetId;
    return 0;
}

// Puts one span of the new drive on each array of the group, in the extent the plan names. As in
// the fresh build, the caller owns the record on success and gets nothing on failure.
int RmDataZed::buildFreeSpacePlanConfig(UnCfgdVdOnFreeSpOnPd* plan, u8** out, u8* targetIdOut) {
    DiskGroup* dg = nullptr;
    ArrayList<Array*>* arrays = nullptr;
    ArraySpaceInfo* extent = nullptr;
    int status = plan == nullptr ? -1 : plan->getDiskGroup(&dg);
    if (status == 0) {
        status = dg == nullptr ? -1 : dg->getArrayList(&arrays);
    }
    // The array count becomes the span count and a divisor below, so zero must be refused as well
    // as too many.
    if (status == 0 && (arrays == nullptr || arrays->size() == 0 || arrays->size() > kMaxSpans)) {
        status = -1;
    }
    if (status == 0) {
        status = plan->getFreeExtent(&extent);
    }
    if (status == 0 && extent == nullptr) {
        status = -1;
    }
    u8* kept = nullptr;
    if (status == 0) {
        status = zedData->readConfig(&kept, 0);
    }
    CtrlInfoBlock info;
    if (status == 0) {
        status = dcmdRead(controller, kOpCtrlInfoRead, 0, &info, sizeof info);
    }
    u8 code = 0;
    u64 size = 0;
    if (status == 0) {
        status = plan->getRaidLevel(&code);
    }
    if (status == 0) {
        status = plan->getSize(&size);
    }
    if (status != 0) {
        return status;
    }
    // Taken only after readConfig succeeded, since fillGroupArray searches it for the firmware's
    // records.
    const ConfigView& keptView = zedData->keptConfigView();
    const u32 n = arrays->size();
    u8* record = newConfigRecord(n, 1);
    ConfigView view(record);
    for (u32 i = 0; i < n && status == 0; ++i) {
        // The arrays already exist, so they are described as they stand and keep their references.
        status = fillGroupArray(arrays->get(i), keptView, view.array(i));
    }
    u8 targetId = 0;
    if (status == 0) {
        status = findFreeTargetId(&targetId);
    }
    LdRecord* ld = view.ld(0);
    if (status == 0) {
        // Reads the drive count from the first array record, so it has to come after the loop that
        // fills the arrays.
        status = fillPlanLd(plan, hasCacheMemory(info), view.array(0)->numDrives, u8(n), ld);
    }
    ld->properties.ldRef.targetId = targetId;
    if (status == 0) {
        status = plan->getPowerSavingPolicy(&ld->properties.powerSavingPolicy);
    }
    if (status == 0) {
        status = plan->getEnablePi(&ld->parameters.piSetting);
    }
    for (u32 s = 0; s < n && status == 0; ++s) {
        SpanEntry& span = ld->spans[s];
        span.arrayRef = view.array(s)->arrayRef;
        // Each span starts at the same block of its own array, because the plan gives one extent
        // for the whole group.
        span.startBlock = extent->getStart();
        // Size 900 on 3 arrays passes 300 for each; the drive count is that of the span's own
        // array.
        status = perDriveBlocks(code, size / n, view.array(s)->numDrives, true, &span.numBlocks);
    }
    if (status != 0) {
        delete[] record;
        return status;
    }
    *out = record;
    *targetIdOut = targetId;
    return 0;
}

// An array of the group as it stands: rebuilt from the objects when its first drive is optimal, else
// the firmware's own record.
int RmDataZed::fillGroupArray(Array* array, const ConfigView& kept, ArrayRecord* out) {
    u16 ref = 0;
    int status = array == nullptr ? -1 : array->getArrayRef(&ref);
    if (status != 0) {
        return status;
    }
    ArrayList<VirtualDisk*>* vds = nullptr;
    u8 state = 0;
    // A group without drives, or whose list can't be read, leaves state at 0 and so takes the copy
    // below.
    if (array->getVdList(&vds) == 0 && vds != nullptr && vds->size() > 0 && vds->get(0) != nullptr) {
        status = vds->get(0)->getState(&state);
        if (status != 0) {
            return status;
        }
    }
    if (state != 3) {
        // Looked up by reference, as the position in the group need not match the one in the
        // configuration. An array the firmware doesn't list can't be described and fails the
        // build.
        const ArrayRecord* own = kept.findArray(ref);
        if (own == nullptr) {
            return -1;
        }
        std::memcpy(out, own, sizeof *out);
        return 0;
    }
    ArrayList<PhysicalDevice*>* pds = nullptr;
    status = array->getPdList(&pds);
    // The count is checked before the loop because it bounds the writes into the fixed drive
    // entries.
    if (status == 0 && (pds == nullptr || pds->size() == 0 || pds->size() > kMaxArrayDrives)) {
        status = -1;
    }
    if (status == 0) {
        status = array->getSize(&out->size);
    }
    if (status != 0) {
        return status;
    }
    out->arrayRef = ref;
    out->numDrives = u8(pds->size());
    for (u32 k = 0; k < pds->size() && status == 0; ++k) {
        PhysicalDevice* pd = pds->get(k);
        ArrayDriveEntry& entry = out->drives[k];
        status = pd == nullptr ? -1 : pd->getDeviceId(&entry.deviceId);
        if (status == 0) {
            status = pd->getSeqNum(&entry.seqNum);
        }
        if (status == 0) {
            // Unlike fillRowDrives, this keeps each drive's present state, since the array is
            // already in use.
            status = pd->getFirmwareState(&entry.state);
        }
    }
    return status;
}

// Validates, builds and sends, each step only after the one before. A failed build has already
// freed its record, so the error return has nothing to clean up.
int RmDataZed::addVdFromFreshPlan(UnCfgdVdOnFreshPd* plan) {
    u8 ssd = 0;
    int status = validatePlan(plan);
    if (status == 0) {
        status = plan->isSsdCache(&ssd);
    }
    u8* record = nullptr;
    u8 targetId = 0;
    if (status == 0) {
        status = buildFreshPlanConfig(plan, &record, &targetId);
    }
    // An SSD cache is no drive the host sees.
    return status != 0 ? status : sendPlanConfig(plan, record, targetId, ssd == 0);
}

// Same sequence as the fresh plan, but the change hook is always asked for once the write has
// succeeded.
int RmDataZed::addVdFromFreeSpacePlan(UnCfgdVdOnFreeSpOnPd* plan) {
    int status = validatePlan(plan);
    u8* record = nullptr;
    u8 targetId = 0;
    if (status == 0) {
        status = buildFreeSpacePlanConfig(plan, &record, &targetId);
    }
    return status != 0 ? status : sendPlanConfig(plan, record, targetId, true);
}

// Merges two answers: an error of the check itself is returned as it is, while a check that ran
// and found the plan invalid becomes -1.
int RmDataZed::validatePlan(UnConfiguredVd* plan) {
    u8 ok = 0;
    int status = plan == nullptr ? -1 : plan->validate(&ok);
    return status != 0 ? status : ok ? 0 : -1;
}

// Takes over the record: it is freed here if the count can't be read, and otherwise goes to
// writeConfig.
int RmDataZed::sendPlanConfig(UnConfiguredVd* plan, u8* record, u8 targetId, bool notify) {
    u8 vdCount = 0;
    // Counted before the write, so the number excludes the new drive: with 2 drives present, the
    // new id object gets 2.
    int status = getVdCount(&vdCount);
    if (status != 0) {
        delete[] record;
        return status;
    }
    status = writeConfig(record);
    if (status != 0) {
        return status;
    }
    // Set before the hook is called, so the plan carries its id even when the result is -2. That
    // result means the drive was written but the hook did not agree; it does not mean that nothing
    // was created.
    plan->setNewVdId(new VdIdZed(vdCount, targetId, 0xFFFF));
    if (notify && ExpLd::getInstance(0)->notifyLdChange(controller, 0, EXPLD_ADD) != 0) {
        return -2;
    }
    return 0;
}
