// The plan of a virtual drive still to be made: RAID level, strip size, policies, name and size.
#include "raid/UnConfiguredVd.h"

#include <algorithm>
#include <cstring>

#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "raid/RaidMath.h"

namespace {

// Holds the settings that every virtual drive plan shares, along with the level and drive-mix
// arithmetic used to size it. Derived plans supply the maximum and actual size, and the shared
// checks here call back into them through virtual methods. Each answer is worked out from the
// current fields, so a later change of level, strip size or size calls for a new validation.
// Adapter access goes through one helper that never reports success with a null adapter.
constexpr u32 kOemModeWriteThrough = 2;

// The single-span level a code computes with; 255 for a code without one.
u8 baseLevel(u8 level) {
    // Spanned codes map to the level inside one span, so the caller must multiply or add up the
    // spans itself.
    switch (level) {
    case 0:
    case 1:
    case 5:
    case 6:
        return level;
    case UnConfiguredVd::kRaid10:
        return 1;
    case UnConfiguredVd::kRaid50:
        return 5;
    case UnConfiguredVd::kRaid60:
        return 6;
    default:
        return UnConfiguredVd::kNoRaidLevel;
    }
}

} // namespace

namespace vdplan {

bool spanCapacity(u8 level, u64 n, u64 d, u64* out) {
    return raidDataBlocks(baseLevel(level), n, d, out);
}

bool perDriveShare(u8 level, u64 n, u64 s, u64* out) {
    const RaidRule* rule = findRaidRule(baseLevel(level));
    // The drive count must exceed the parity drives, or no data drive is left to divide by: a RAID
    // 6 span of 2 drives is refused.
    if (rule == nullptr || n <= rule->parityDrives) {
        return false;
    }
    return raidBlocksPerDrive(rule->level, n, s, out);
}

namespace {

// These index ClassCounts and must keep the order of the drive classes. Both SSD classes come
// last, which compatibleDriveCount relies on to tell the media apart.
constexpr int kSasHdd = 0;
constexpr int kOtherHdd = 1;
constexpr int kSasSsd = 2;
constexpr int kOtherSsd = 3;

i32 smallerOf(const ClassCounts& counts, int a, int b) {
    return std::min(counts.count[a], counts.count[b]);
}

} // namespace

i32 usableDriveCount(const ClassCounts& counts, const MixPermissions& permissions) {
    i32 total = counts.count[kSasHdd] + counts.count[kOtherHdd] + counts.count[kSasSsd] + counts.count[kOtherSsd];
    i32 ssd = counts.count[kSasSsd] + counts.count[kOtherSsd];
    i32 hdd = counts.count[kSasHdd] + counts.count[kOtherHdd];
    // The media totals are reduced together with the overall total, so the last step does not
    // subtract drives already lost. With counts 4, 2, 3, 1 and no mixing allowed, 10 drops to 9
    // and then 7, with 3 SSDs and 4 hard disks left; losing the 3 SSDs gives 4.
    if (!permissions.ssdSasSata) {
        total -= smallerOf(counts, kSasSsd, kOtherSsd);
        ssd = std::max(counts.count[kSasSsd], counts.count[kOtherSsd]);
    }
    if (!permissions.hddSasSata) {
        total -= smallerOf(counts, kSasHdd, kOtherHdd);
        hdd = std::max(counts.count[kSasHdd], counts.count[kOtherHdd]);
    }
    if (!permissions.ssdHdd) {
        total -= std::min(ssd, hdd);
    }
    return total;
}

i32 compatibleDriveCount(i32 own, const ClassCounts& counts, const MixPermissions& permissions) {
    i32 compatible = 0;
    for (int c = 0; c < 4; ++c) {
        if (DriveMixTable::isMixAllowedBy(permissions, own, c)) {
            compatible += counts.count[c];
        }
    }
    // Both kinds of the other media join, but they may not mix with each other.
    const bool ssd = own >= kSasSsd;
    // The loop tests each class against the drive's own class only, so two classes that bar each
    // other may both have been added. The smaller is taken off again: for a SAS hard disk with
    // counts 4, 2, 3, 1, all four classes admitted and SSD interfaces not mixing, 10 becomes 9.
    if (permissions.ssdHdd) {
        if (!ssd && !permissions.ssdSasSata && permissions.hddSasSata) {
            compatible -= smallerOf(counts, kSasSsd, kOtherSsd);
        } else if (ssd && !permissions.hddSasSata && permissions.ssdSasSata) {
            compatible -= smallerOf(counts, kSasHdd, kOtherHdd);
        }
    }
    return compatible;
}

} // namespace vdplan

UnConfiguredVd::UnConfiguredVd(Controller* controller, u8 stripSize, u8 ioPolicy, u8 writePolicy,
                               u8 readPolicy, u8 cacheWhenBbuBad)
    : controller(controller), size(0), raidLevel(kNoRaidLevel), stripSize(stripSize), enablePi(0),
      ioPolicy(ioPolicy), readPolicy(readPolicy), writePolicy(writePolicy), cacheWhenBbuBad(cacheWhenBbuBad),
      diskCachePolicy(0), name(), newVdId(nullptr), encryptionType(0), powerSavingPolicy(0), ssdCache(0) {
    // The disk cache policy is the one default read here instead of passed in. A failed read is
    // not reported and leaves it 0.
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    u8 policy = 0;
    if (managerAdapter(&manager, &adapter) == 0 && adapter->getDefaultDiskCachePolicy(&policy) == 0) {
        diskCachePolicy = policy;
    }
}

UnConfiguredVd::~UnConfiguredVd() {}

int UnConfiguredVd::readDefaults(Controller* controller, Defaults* out) {
    // Being static, this runs before a plan exists and so looks up the manager itself. On failure
    // some of the defaults may already be written.
    RaidManager* manager = controller ? RaidManager::getInstance(controller) : nullptr;
    Adapter* adapter = nullptr;
    if (manager == nullptr || manager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        return -1;
    }
    u8 slicing = 0;
    u8 srl3 = 0;
    if (adapter->getDefaultStripSize(&out->stripSize) != 0 || adapter->getDefaultIoPolicy(&out->ioPolicy) != 0 ||
        adapter->getDefaultReadPolicy(&out->readPolicy) != 0 ||
        adapter->getDefaultWritePolicy(&out->writePolicy) != 0 ||
        adapter->getDefaultCacheWhenBbuBad(&out->cacheWhenBbuBad) != 0 ||
        adapter->isSlicingSpannedArraysSupported(&slicing) != 0 || adapter->isSrl3Supported(&srl3) != 0) {
        return -1;
    }
    // Slicing or SRL3 alone is accepted; only a controller reporting both is refused.
    return slicing && srl3 ? -1 : 0;
}

int UnConfiguredVd::managerAdapter(RaidManager** manager, Adapter** adapter) {
    *manager = controller ? RaidManager::getInstance(controller) : nullptr;
    if (*manager == nullptr) {
        return -1;
    }
    *adapter = nullptr;
    int status = (*manager)->getAdapter(adapter);
    if (status != 0) {
        return status;
    }
    // A read that succeeds but yields no adapter becomes -1, so after 0 both pointers can be used
    // without a null test.
    return *adapter ? 0 : -1;
}

u64 UnConfiguredVd::stripMask() const {
    // The strip size is a power of two in blocks: 7 clears the low 7 bits, turning 1000 into 896.
    // Shifting a 64-bit value by 64 or more is undefined in C++, so such a strip size gives mask
    // 0, which cuts every size to 0.
    return stripSize >= 64 ? 0 : ~u64(0) << stripSize;
}

int UnConfiguredVd::takeWholeSize(u64* out, bool* whole) {
    *whole = false;
    if (size == 0 || raidLevel == kNoRaidLevel) {
        return -1;
    }
    u64 max = 0;
    int status = computeMaxSize(&max);
    // The maximum is returned as it stands, because with SRL3 it can be a sum of unequal spans
    // that an even split would not reproduce. Status 0 with whole false means the caller must
    // still compute the size.
    if (status == 0 && size == max) {
        *out = size;
        *whole = true;
    }
    return status;
}

int UnConfiguredVd::validateSizes(u8* ok, bool fullSizeSpans) {
    *ok = 0;
    u64 max = 0;
    int status = computeMaxSize(&max);
    if (status != 0) {
        return status;
    }
    // A computeMaxSize that returns 0 without writing its result leaves max at 0, so an unfinished
    // layout is refused here for any size.
    if (size > max || size == 0) {
        return -1;
    }
    u64 actual = 0;
    status = getActualSize(&actual);
    if (status != 0) {
        return status;
    }
    // The size is not corrected, only compared: one that rounding to strips or the 100 MiB minimum
    // would change is refused.
    if (actual != size) {
        return -1;
    }
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    status = managerAdapter(&manager, &adapter);
    if (status != 0) {
        return status;
    }
    u8 slicing = 0;
    // A failed read of slicing support counts as no support, which leaves a spanned level only the
    // full-size case.
    if (!adapter->isSpannedRaidLevel(raidLevel) ||
        (adapter->isSlicingSpannedArraysSupported(&slicing) == 0 && slicing == 1) || (fullSizeSpans && size == max)) {
        *ok = 1;
        return 0;
    }
    return -1;
}

int UnConfiguredVd::getName(char** out) {
    *out = name;
    return 0;
}

int UnConfiguredVd::setName(const char* value) {
    if (value == nullptr) {
        return -1;
    }
    // The scan stops after 16 characters, enough to tell that a name is too long. A refused name
    // leaves the stored one as it was, and 15 characters still leave room for the terminator.
    size_t length = strnlen(value, kMaxNameLength + 1);
    if (length > kMaxNameLength) {
        return -1;
    }
    std::memcpy(name, value, length);
    name[length] = '\0';
    return 0;
}

int UnConfiguredVd::getRaidLevel(u8* out) {
    *out = raidLevel;
    return 0;
}

int UnConfiguredVd::setRaidLevel(u8 level) {
    raidLevel = level;
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    u32 mode = 0;
    // The level is stored unchecked, and a failed mode read just leaves the write policy alone. A
    // setWritePolicy call made after this one replaces the forced 0.
    if (managerAdapter(&manager, &adapter) == 0 && adapter->getOemMode(&mode) == 0 &&
        mode == kOemModeWriteThrough) {
        writePolicy = 0;
    }
    return 0;
}

// Generates a getter and setter pair that always return 0. The setters check no range, so a bad
// size or level combination shows up only in the size methods and validate.
#define PLAN_FIELD(Type, field, getter, setter)                                                              \
    int UnConfiguredVd::getter(Type* out) {                                                                  \
        *out = field;                                                                                        \
        return 0;                                                                                            \
    }                                                                                                        \
    int UnConfiguredVd::setter(Type value) {                                                                 \
        field = value;                                                                                       \
        return 0;                                                                                            \
    }
PLAN_FIELD(u8, stripSize, getStripSize, setStripSize)
PLAN_FIELD(u8, enablePi, getEnablePi, setEnablePi)
PLAN_FIELD(u8, ioPolicy, getIoPolicy, setIoPolicy)
PLAN_FIELD(u8, readPolicy, getReadPolicy, setReadPolicy)
PLAN_FIELD(u8, writePolicy, getWritePolicy, setWritePolicy)
PLAN_FIELD(u8, cacheWhenBbuBad, getCacheWhenBbuBad, setCacheWhenBbuBad)
PLAN_FIELD(u8, diskCachePolicy, getDiskCachePolicy, setDiskCachePolicy)
PLAN_FIELD(u64, size, getSize, setSize)
PLAN_FIELD(u8, encryptionType, getEncryptionType, setEncryptionType)
PLAN_FIELD(u8, powerSavingPolicy, getPowerSavingPolicy, setPowerSavingPolicy)
PLAN_FIELD(u8, ssdCache, isSsdCache, setSsdCache)
#undef PLAN_FIELD

int UnConfiguredVd::getNewVdId(VdIdZed** out) {
    *out = newVdId;
    return 0;
}

int UnConfiguredVd::setNewVdId(VdIdZed* id) {
    // Since null is refused, an id once set can be replaced but not cleared.
    if (id == nullptr) {
        return -1;
    }
    newVdId = id;
    return 0;
}

int UnConfiguredVd::getStripAlignMask(u64* out) {
    *out = stripMask();
    return 0;
}
