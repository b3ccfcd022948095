// The plan of a virtual drive on unconfigured drives.
#include "raid/UnCfgdVdOnFreshPd.h"

#include <algorithm>

#include "raid/Adapter.h"
#include "raid/DriveMixTable.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "wire/blocks/PdProgressBlock.h"

namespace {

// Plans a virtual drive on unconfigured drives, from finding candidates to checking the finished
// plan. Candidates are collected first, because the level list and the mix check count drives from
// that stored list. The level is set before the drives per array, since a mirrored level changes
// how that count is stored. The caller then fills its span lists; the size methods pass them
// through the layout check again on each call, so no result is cached. Validation compares the
// size set with the maximum and with the size after rounding to whole strips.
constexpr u8 kInterfaceSas = 2;
constexpr u8 kInterfaceSata = 3;
// Mirrored code the maximum size also accepts.
constexpr u8 kMirroredSpanned = 35;

bool isMirrored(u8 level) {
    return level == 1 || level == UnConfiguredVd::kRaid10;
}

// Interface and media of a drive; false when either cannot be read.
bool readKind(PhysicalDevice* pd, u8* interfaceType, bool* ssd) {
    // Media code 0 is taken as a hard disk, every other code as an SSD.
    u8 media = 0;
    if (pd == nullptr || pd->getInterfaceType(interfaceType) != 0 || pd->getMediaType(&media) != 0) {
        return false;
    }
    *ssd = media != 0;
    return true;
}

bool isSasOrSata(u8 interfaceType) {
    return interfaceType == kInterfaceSas || interfaceType == kInterfaceSata;
}

// The drives whose interface and media read, by class; sasSataOnly leaves out other interfaces.
vdplan::ClassCounts countByClass(List<PhysicalDevice*>* drives, bool sasSataOnly) {
    vdplan::ClassCounts counts = {};
    for (u32 i = 0; i < drives->size(); ++i) {
        u8 interfaceType = 0;
        bool ssd = false;
        // A drive whose kind cannot be read is skipped without an error, so the counts can add up
        // to less than the list's size.
        if (readKind(drives->get(i), &interfaceType, &ssd) && (!sasSataOnly || isSasOrSata(interfaceType))) {
            ++counts.count[DriveMixTable::classOf(interfaceType, ssd)];
        }
    }
    return counts;
}

} // namespace

UnCfgdVdOnFreshPd::UnCfgdVdOnFreshPd(Controller* controller, u8 stripSize, u8 ioPolicy, u8 writePolicy,
                                     u8 readPolicy, u8 cacheWhenBbuBad)
    : UnConfiguredVd(controller, stripSize, ioPolicy, writePolicy, readPolicy, cacheWhenBbuBad),
      drivesPerArray(0), spans(nullptr), candidates(nullptr) {}

UnCfgdVdOnFreshPd::~UnCfgdVdOnFreshPd() {
    // Only the list goes; its drives and the caller's spans are left alone.
    delete candidates;
}

UnCfgdVdOnFreshPd* UnCfgdVdOnFreshPd::create(Controller* controller) {
    Defaults d;
    if (readDefaults(controller, &d) != 0) {
        return nullptr;
    }
    return new UnCfgdVdOnFreshPd(controller, d.stripSize, d.ioPolicy, d.writePolicy, d.readPolicy,
                                 d.cacheWhenBbuBad);
}

int UnCfgdVdOnFreshPd::collectCandidates(List<PhysicalDevice*>** out) {
    RaidManager* manager = controller ? RaidManager::getInstance(controller) : nullptr;
    if (manager == nullptr) {
        return -1;
    }
    List<PhysicalDevice*>* unconfigured = nullptr;
    int status = manager->getUnconfiguredPdList(&unconfigured);
    if (status != 0) {
        return status;
    }
    // The old list is dropped only after the new drives have been read, so a failed read keeps the
    // former candidates. From here on a list handed out by an earlier call is gone, and a null
    // entry or an empty result leaves the plan without candidates.
    delete candidates;
    candidates = nullptr;
    ArrayList<PhysicalDevice*>* found = new ArrayList<PhysicalDevice*>(4);
    for (u32 i = 0; unconfigured && i < unconfigured->size(); ++i) {
        PhysicalDevice* pd = unconfigured->get(i);
        if (pd == nullptr) {
            delete found;
            return -1;
        }
        PdProgressBlock progress = {};
        u8 good = 0;
        // A drive whose progress or state cannot be read is left out like a busy one.
        if (pd->getProgress(&progress) == 0 && progress.active == 0 && progress.suspended == 0 &&
            pd->isUnconfiguredGood(&good) == 0 && good == 1) {
            found->add(pd);
        }
    }
    if (found->size() == 0) {
        delete found;
        return -1;
    }
    candidates = found;
    *out = candidates;
    return 0;
}

int UnCfgdVdOnFreshPd::setPdPerArray(u8 n) {
    // The cut uses the level at the time of the call: 5 becomes 4 under level 32, but stays 5 if
    // level 32 is set afterwards. A count of 1 under a mirrored level becomes 0, which
    // getPdPerArray reports as not set.
    drivesPerArray = isMirrored(raidLevel) && n % 2 != 0 ? u8(n - 1) : n;
    return 0;
}

int UnCfgdVdOnFreshPd::getPdPerArray(u8* out) {
    if (drivesPerArray == 0) {
        return -1;
    }
    *out = drivesPerArray;
    return 0;
}

u8 UnCfgdVdOnFreshPd::checkPdMix(PhysicalDevice* pd) {
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    u8 interfaceType = 0;
    bool ssd = false;
    if (candidates == nullptr || pd == nullptr || managerAdapter(&manager, &adapter) != 0 ||
        !readKind(pd, &interfaceType, &ssd) || !isSasOrSata(interfaceType)) {
        return 0;
    }
    const i32 compatible = vdplan::compatibleDriveCount(DriveMixTable::classOf(interfaceType, ssd),
                                                        countByClass(candidates, false),
                                                        manager->getMixTable().getPermissions());
    u8 minDrives = 0;
    u8 minSpans = 0;
    if (adapter->getMinDrivesForRaidLevel(&minDrives, raidLevel) != 0 ||
        adapter->getMinSpansForRaidLevel(&minSpans, raidLevel) != 0) {
        return 0;
    }
    // The need is drives per span times spans: with minimums of 2 and 2, four compatible
    // candidates give 1 and three give 0.
    return compatible >= i32(minDrives) * minSpans ? 1 : 0;
}

u8 UnCfgdVdOnFreshPd::canAddPd(PhysicalDevice* pd) {
    if (candidates == nullptr || pd == nullptr || raidLevel == kNoRaidLevel) {
        return 0;
    }
    // A first drive has nothing to mix with, so the adapter's limits are not asked.
    if (spans == nullptr || spans->size() == 0) {
        return 1;
    }
    ArrayList<PhysicalDevice*>* last = spans->get(spans->size() - 1);
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    if (last == nullptr || managerAdapter(&manager, &adapter) != 0 || !manager->canMixWithAll(pd, last)) {
        return 0;
    }
    // For a spanned level the plan's own drives per array is the limit; other levels overwrite it
    // with the adapter's maximum.
    u8 spanLimit = drivesPerArray;
    u8 maxSpans = 0;
    if ((!adapter->isSpannedRaidLevel(raidLevel) && adapter->getMaxDrivesForRaidLevel(&spanLimit, raidLevel) != 0) ||
        adapter->getMaxSpansForRaidLevel(&maxSpans, raidLevel) != 0) {
        return 0;
    }
    // A full last span still gives 1 while another span may be opened: with 4 drives per array, 4
    // in the last span and 2 of 8 spans used, the drive is accepted.
    return last->size() < spanLimit || spans->size() < maxSpans ? 1 : 0;
}

int UnCfgdVdOnFreshPd::getMinPdSize(List<PhysicalDevice*>* drives, u64* out) {
    if (drives == nullptr || drives->size() == 0) {
        return -1;
    }
    // This start value cannot reach the caller, because an empty list has already been refused.
    u64 smallest = ~u64(0);
    for (u32 i = 0; i < drives->size(); ++i) {
        PhysicalDevice* pd = drives->get(i);
        if (pd == nullptr) {
            return -1;
        }
        u64 coerced = 0;
        int status = pd->getCoercedSize(&coerced);
        if (status != 0) {
            return status;
        }
        smallest = std::min(smallest, coerced);
    }
    *out = smallest;
    return 0;
}

int UnCfgdVdOnFreshPd::checkLayout(Adapter* adapter, u8* fits) {
    *fits = 0;
    if (spans == nullptr || raidLevel == kNoRaidLevel) {
        return -1;
    }
    const bool spanned = adapter->isSpannedRaidLevel(raidLevel) != 0;
    // An unfinished plan is no error, so this is status 0 with fits 0. Callers must look at fits,
    // since the status alone does not tell it from a layout that fits.
    if (spanned && drivesPerArray == 0) {
        return 0;
    }
    u8 minDrives = 0;
    u8 maxDrives = 0;
    u8 maxSpans = 0;
    u8 minSpans = 0;
    int status = adapter->getMinDrivesForRaidLevel(&minDrives, raidLevel);
    if (status == 0) {
        status = adapter->getMaxDrivesForRaidLevel(&maxDrives, raidLevel);
    }
    if (status == 0) {
        status = adapter->getMaxSpansForRaidLevel(&maxSpans, raidLevel);
    }
    if (status == 0) {
        status = adapter->getMinSpansForRaidLevel(&minSpans, raidLevel);
    }
    if (status != 0) {
        return status;
    }
    // Zero spans is refused whatever minimum the adapter gives, because getActualSize divides by
    // the span count and reads the first span.
    if (spans->size() == 0 || spans->size() < minSpans || spans->size() > maxSpans) {
        return -1;
    }
    for (u32 i = 0; i < spans->size(); ++i) {
        ArrayList<PhysicalDevice*>* span = spans->get(i);
        const u32 n = span ? span->size() : 0;
        if (span == nullptr || (isMirrored(raidLevel) && n % 2 != 0) || (spanned && n != drivesPerArray) ||
            n > maxDrives || n < minDrives) {
            return -1;
        }
    }
    *fits = 1;
    return 0;
}

int UnCfgdVdOnFreshPd::computeMaxSize(u64* out) {
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    int status = managerAdapter(&manager, &adapter);
    if (status != 0) {
        return status;
    }
    u8 fits = 0;
    status = checkLayout(adapter, &fits);
    if (!fits) {
        return status;
    }
    // Without SRL3 the smallest drive of the whole plan sets the usable size in every span; with
    // it each span uses its own smallest drive.
    u64 smallest = ~u64(0);
    for (u32 i = 0; i < spans->size(); ++i) {
        u64 m = 0;
        status = getMinPdSize(spans->get(i), &m);
        if (status != 0) {
            return status;
        }
        smallest = std::min(smallest, m);
    }
    u8 srl3 = 1;
    status = adapter->isSrl3Supported(&srl3);
    if (status != 0) {
        return status;
    }
    // Code 35 has no entry in the level arithmetic, so it is computed as 32.
    const u8 level = raidLevel == kMirroredSpanned ? kRaid10 : raidLevel;
    u64 total = 0;
    for (u32 i = 0; i < spans->size(); ++i) {
        u64 m = smallest;
        if (srl3 && (status = getMinPdSize(spans->get(i), &m)) != 0) {
            return status;
        }
        u64 capacity = 0;
        // Take level 33, strip size 7 and two spans of 3 drives whose smallest hold 1000 and 800
        // blocks. These are cut to 896 and 768, so the spans give 1792 and 1536: 3328 with SRL3,
        // but 2 * 1536 = 3072 without.
        if (!vdplan::spanCapacity(level, spans->get(i)->size(), m & stripMask(), &capacity)) {
            return -1;
        }
        total += capacity;
    }
    *out = total;
    return 0;
}

int UnCfgdVdOnFreshPd::getActualSize(u64* out) {
    bool whole = false;
    int status = takeWholeSize(out, &whole);
    if (status != 0 || whole) {
        return status;
    }
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    status = managerAdapter(&manager, &adapter);
    if (status != 0) {
        return status;
    }
    u8 fits = 0;
    status = checkLayout(adapter, &fits);
    if (!fits) {
        // Unlike computeMaxSize, an unfinished layout fails here, because there is no size to
        // report.
        return status != 0 ? status : -1;
    }
    const u64 wanted = std::max(size, kMinVdSize);
    // The layout check has made every span of a spanned level hold the same number of drives, so
    // the first one stands for all.
    const u64 k = spans->size();
    const u64 n = spans->get(0)->size();
    u64 share = 0;
    u64 capacity = 0;
    // The share is cut to whole strips before it is multiplied back, so the result can fall below
    // the request. For 1000000 blocks at level 33 with strip size 7 and two spans of 3 drives,
    // each span takes 500000 and each drive 250000, cut to 249984; the drive gets 2 * 499968 =
    // 999936.
    if (!vdplan::perDriveShare(raidLevel, n, wanted / k, &share) ||
        !vdplan::spanCapacity(raidLevel, n, share & stripMask(), &capacity)) {
        return -1;
    }
    *out = k * capacity;
    return 0;
}

int UnCfgdVdOnFreshPd::validate(u8* ok) {
    // Passing true lets a spanned level without slicing support through when it takes the full
    // maximum.
    return validateSizes(ok, true);
}

int UnCfgdVdOnFreshPd::getPossibleRaidLevels(ArrayList<u8>** out) {
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    if (candidates == nullptr) {
        return -1;
    }
    int status = managerAdapter(&manager, &adapter);
    if (status != 0) {
        return status;
    }
    // Drives that are neither SAS nor SATA are not counted here, matching checkPdMix, which
    // answers 0 for them.
    const i32 total =
        vdplan::usableDriveCount(countByClass(candidates, true), manager->getMixTable().getPermissions());
    ArrayList<u8>* supported = nullptr;
    status = adapter->getSupportedRaidLevels(&supported);
    if (status != 0) {
        return status;
    }
    ArrayList<u8>* levels = new ArrayList<u8>(4);
    for (u32 i = 0; supported && i < supported->size(); ++i) {
        const u8 level = supported->get(i);
        u8 minSpans = 0;
        u8 minDrives = 0;
        // A level whose minimums cannot be read is skipped, not treated as a failure. With 3
        // usable drives, a level needing 1 span of 3 is offered and one needing 2 spans of 2 is
        // not.
        if (adapter->getMinSpansForRaidLevel(&minSpans, level) == 0 &&
            adapter->getMinDrivesForRaidLevel(&minDrives, level) == 0 && i32(minSpans) * minDrives <= total) {
            levels->add(level);
        }
    }
    delete supported;
    if (levels->size() == 0) {
        delete levels;
        return -1;
    }
    *out = levels;
    return 0;
}
