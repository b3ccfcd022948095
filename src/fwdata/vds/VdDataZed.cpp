// Virtual-drive data over the LD properties and parameters blocks.
#include "fwdata/vds/VdDataZed.h"

#include <cstdio>
#include <cstring>

#include "ctrl/Controller.h"
#include "fwdata/AllowedOps.h"
#include "fwdata/FwRead.h"
#include "fwdata/RecordGetter.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/HandOut.h"
#include "raid/ListUtil.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/RaidMath.h"
#include "raid/VirtualDisk.h"
#include "wire/FwOpcodes.h"

namespace {

constexpr u8 kRaid1Wide = 17; // RAID 1 over more than two drives

bool isLeapYear(u32 year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

VdDataZed::VdDataZed(Controller* controller, VdIdZed* id)
    : VdData(controller, id), newVd(0), dirty(0), properties(nullptr), parameters(nullptr), ldInfo(nullptr),
      allowedOps(0), spans(nullptr), vdId(id), ownBlocks(false), foreign(false) {}

VdDataZed::VdDataZed(Controller* controller, VdIdZed* id, u8 raidLevel, u8 stripExponent,
                     u8 currentCachePolicy, u8 defaultCachePolicy, u8 encryptionType, u8 powerSavingPolicy)
    : VdDataZed(controller, id) {
    properties = new LdPropsBlock();
    parameters = new LdParamsPart();
    ownBlocks = true;
    if (properties) {
        properties->currentCachePolicy = currentCachePolicy;
        properties->defaultCachePolicy = defaultCachePolicy;
        properties->powerSavingPolicy = powerSavingPolicy;
    }
    if (parameters) {
        parameters->primaryRaidLevel = raidLevel;
        parameters->stripeSize = stripExponent;
        parameters->encryptionType = encryptionType;
    }
}

VdDataZed::~VdDataZed() {
    delete ldInfo;
    if (ownBlocks) {
        delete properties;
        delete parameters;
    }
    deleteWithEntries(spans);
}

u8 VdDataZed::targetId() const {
    return vdId ? static_cast<u8>(vdId->getLdRef() & 0xFF) : 0xFF;
}

int VdDataZed::readInfo() {
    LdInfoBlock* record = new LdInfoBlock;
    if (record == nullptr) {
        return -1;
    }
    // The blocks may point into the record being replaced.
    bool propsInInfo = ldInfo && properties == &ldInfo->properties;
    bool paramsInInfo = ldInfo && parameters == &ldInfo->parameters;
    int status = 0;
    if (foreign) {
        // Not in the controller's configuration: its target id may name another drive there.
        std::memset(record, 0, sizeof *record);
        if (properties) {
            record->properties = *properties;
        }
        if (parameters) {
            record->parameters = *parameters;
        }
    } else {
        status = dcmdRead(controller, kOpLdInfoRead, targetId(), record, sizeof *record);
    }
    if (status != 0 && newVd) {
        std::memset(record, 0, sizeof *record);
        status = 0;
    }
    if (status != 0) {
        delete record;
        if (propsInInfo || paramsInInfo) {
            return status; // keep the old record the blocks point into
        }
        delete ldInfo;
        ldInfo = nullptr;
        return status;
    }
    delete ldInfo;
    ldInfo = record;
    if (propsInInfo) {
        properties = &ldInfo->properties;
    }
    if (paramsInInfo) {
        parameters = &ldInfo->parameters;
    }
    return 0;
}

int VdDataZed::props(LdPropsBlock** out) {
    if (properties == nullptr) {
        int status = readInfo();
        if (status != 0) {
            return status;
        }
        properties = &ldInfo->properties;
    }
    *out = properties;
    return 0;
}

int VdDataZed::params(LdParamsPart** out) {
    if (parameters == nullptr) {
        LdInfoBlock* record = nullptr;
        int status = info(&record);
        if (status != 0) {
            return status;
        }
        parameters = &record->parameters;
    }
    *out = parameters;
    return 0;
}

int VdDataZed::info(LdInfoBlock** out) {
    if (ldInfo == nullptr) {
        int status = readInfo();
        if (status != 0) {
            return status;
        }
    }
    *out = ldInfo;
    return 0;
}

int VdDataZed::loadInfo() {
    bool ownProps = ownBlocks;
    int status = readInfo();
    if (status == 0 && !ownProps) {
        properties = &ldInfo->properties;
    }
    return status;
}

int VdDataZed::getName(char** out) {
    LdPropsBlock* p = nullptr;
    int status = props(&p);
    if (status == 0) {
        *out = p->name;
    }
    return status;
}

#define VD_PROP(name, T, expr) RECORD_GETTER(VdDataZed, fromProps, LdPropsBlock, name, T, expr)
VD_PROP(getDefaultCachePolicy, u8, r.defaultCachePolicy)
VD_PROP(getAccessPolicy, u8, r.accessPolicy)
VD_PROP(getDiskCachePolicy, u8, r.diskCachePolicy)
VD_PROP(getCurrentCachePolicy, u8, r.currentCachePolicy)
VD_PROP(getNoBgi, u8, r.noBgi)
VD_PROP(getPropFlag0, u8, r.propFlags & 1)
VD_PROP(getPropFlag1, u8, (r.propFlags >> 1) & 1)
VD_PROP(getPowerSavingPolicy, u8, r.powerSavingPolicy)
VD_PROP(getProperty27, u8, r.currentPowerSavingPolicy)
#undef VD_PROP

#define VD_PARAM(name, T, expr) RECORD_GETTER(VdDataZed, fromParams, LdParamsPart, name, T, expr)
VD_PARAM(getRaidLevel, u8, r.primaryRaidLevel == kRaid1Wide ? 1 : r.primaryRaidLevel)
VD_PARAM(getRaidLevelQualifier, u8, r.raidLevelQualifier)
VD_PARAM(getSecondaryRaidLevel, u8, r.secondaryRaidLevel)
VD_PARAM(getStripeSize, u8, r.stripeSize)
VD_PARAM(getNumDrives, u8, r.numDrives)
VD_PARAM(getSpanDepth, u8, r.spanDepth)
VD_PARAM(getState, u8, r.state)
VD_PARAM(isConsistent, u8, r.isConsistent)
VD_PARAM(getLdParam10, u8, r.encryptionType)
VD_PARAM(hasBadBlocks, u8, r.badBlocks)
VD_PARAM(getPiSetting, u8, r.piSetting)
VD_PARAM(getLdParam19, u8, r.currentAccessPolicy)
VD_PARAM(getLdParam18, u8, r.accessReason)
VD_PARAM(getLdParam16, u8, r.powerFlags)
#undef VD_PARAM

#define VD_SETTER(name, member)                                                                              \
    int VdDataZed::name(u8 value) {                                                                          \
        return setProp([value](LdPropsBlock& p) { p.member = value; });                                   \
    }
VD_SETTER(setDefaultCachePolicy, defaultCachePolicy)
VD_SETTER(setAccessPolicy, accessPolicy)
VD_SETTER(setDiskCachePolicy, diskCachePolicy)
VD_SETTER(setCurrentCachePolicy, currentCachePolicy)
VD_SETTER(setNoBgi, noBgi)
VD_SETTER(setPowerSavingPolicy, powerSavingPolicy)
#undef VD_SETTER

int VdDataZed::setName(const char* name) {
    if (name == nullptr) {
        dirty = 1;
        return -1;
    }
    // The name field holds 16 bytes; a longer name is cut, a shorter one keeps its terminator.
    return setProp([name](LdPropsBlock& p) {
        size_t length = strnlen(name, sizeof p.name);
        std::memset(p.name, 0, sizeof p.name);
        std::memcpy(p.name, name, length);
    });
}

int VdDataZed::setPropFlag0(i32 on) {
    return setProp([on](LdPropsBlock& p) { p.propFlags = u8((p.propFlags & ~1u) | (on & 1)); });
}

int VdDataZed::setPiSetting(u8 value) {
    dirty = 1;
    if (properties == nullptr || parameters == nullptr) {
        return -1;
    }
    parameters->piSetting = value;
    return 0;
}

int VdDataZed::getProgress(void* out) {
    if (out == nullptr) {
        return -1;
    }
    return dcmdRead(controller, kOpLdProgressRead, targetId(), out, sizeof(LdProgressBlock));
}

int VdDataZed::progressBit(u32 bit, u8* out) {
    LdProgressBlock progress;
    int status = getProgress(&progress);
    if (status == 0) {
        *out = (progress.active & bit) ? 1 : 0;
    }
    return status;
}

BIT_GETTER(VdDataZed, progressBit, isInitActive, LD_ACTIVE_INIT)
BIT_GETTER(VdDataZed, progressBit, isCcActive, LD_ACTIVE_CC)
BIT_GETTER(VdDataZed, progressBit, isBgiActive, LD_ACTIVE_BGI)
BIT_GETTER(VdDataZed, progressBit, isReconstructionActive, LD_ACTIVE_RECON)

int VdDataZed::readAllowedOps(u8* supported) {
    return readAllowedOpsWord(controller, kOpLdAllowedOpsRead, targetId(), &allowedOps, supported);
}

int VdDataZed::getAllowedOps(u32* out) {
    u8 supported = 0;
    int status = readAllowedOps(&supported);
    if (status == 0 && supported) {
        *out = allowedOps;
    }
    return status;
}

int VdDataZed::wordBit(u8 bit, u8* out) {
    u8 supported = 0;
    int status = readAllowedOps(&supported);
    if (status == 0) {
        *out = supported ? (allowedOps >> bit) & 1 : 1;
    }
    return status;
}

bool VdDataZed::wordBitTest(u8 bit, bool whenUnsupported) {
    u8 supported = 1;
    allowedOps = 0;
    readAllowedOps(&supported);
    return supported ? ((allowedOps >> bit) & 1) != 0 : whenUnsupported;
}

#define VD_WORD_BIT(name, bit) BIT_GETTER(VdDataZed, wordBit, name, bit)
VD_WORD_BIT(isStartInitAllowed, 0)
VD_WORD_BIT(isStopInitAllowed, 1)
VD_WORD_BIT(isStartCcAllowed, 2)
VD_WORD_BIT(isStopCcAllowed, 3)
VD_WORD_BIT(isReconstructionAllowed, 4)
VD_WORD_BIT(isAllowedOp5, 5)
VD_WORD_BIT(isMakeSecureAllowed, 6)
VD_WORD_BIT(isSsdCachingAllowed, 14)
VD_WORD_BIT(isSuspendCcAllowed, 17)
VD_WORD_BIT(isResumeCcAllowed, 18)
VD_WORD_BIT(isSuspendReconstructionAllowed, 19)
VD_WORD_BIT(isResumeReconstructionAllowed, 20)
VD_WORD_BIT(isAllowedOp25, 25)
#undef VD_WORD_BIT

#define VD_WORD_TEST(name, bit, whenUnsupported)                                                             \
    bool VdDataZed::name() {                                                                                 \
        return wordBitTest(bit, whenUnsupported);                                                            \
    }
VD_WORD_TEST(isAllowedOp7, 7, true)
VD_WORD_TEST(isAllowedOp8, 8, true)
VD_WORD_TEST(isAllowedOp9, 9, true)
VD_WORD_TEST(isAllowedOp15, 15, true)
VD_WORD_TEST(isBreakMirrorAllowed, 16, true)
VD_WORD_TEST(isStartEraseAllowed, 21, true)
VD_WORD_TEST(isStopEraseAllowed, 22, true)
VD_WORD_TEST(isAllowedOp26, 26, false)
#undef VD_WORD_TEST

int VdDataZed::isFullInitAllowed(u8* out) {
    u8 supported = 0;
    int status = readAllowedOps(&supported);
    if (status == 0) {
        // Bit 24 set forbids the full initialisation.
        *out = supported ? ((allowedOps >> 24) & 1) == 0 : 1;
    }
    return status;
}

int VdDataZed::walkSizes(u64* dataBlocks, u64* redundancyBlocks) {
    u8 numDrives = 0;
    u8 spanDepth = 0;
    u8 level = 0;
    int status = getNumDrives(&numDrives);
    if (status == 0) {
        status = getSpanDepth(&spanDepth);
    }
    if (status == 0) {
        status = getRaidLevel(&level);
    }
    if (status != 0) {
        return status;
    }
    u64 size = 0;
    u64 redundancy = 0;
    int result = 0;
    for (u8 i = 0; i < spanDepth; ++i) {
        u64 blocks = 0;
        status = getSpanNumBlocks(&blocks, i);
        if (status != 0) {
            return status;
        }
        u64 data = 0;
        if (!raidDataBlocks(level, numDrives, blocks, &data)) {
            result = -1; // the sums so far stay in the outputs
            break;
        }
        size += data;
        // The mirror half, one parity strip or two.
        redundancy += level == 1 ? data : level == 5 ? blocks : level == 6 ? 2 * blocks : 0;
    }
    *dataBlocks = size;
    if (redundancyBlocks) {
        *redundancyBlocks = redundancy;
    }
    return result;
}

int VdDataZed::getSize(u64* out) {
    return walkSizes(out, nullptr);
}

int VdDataZed::getSizes(u64* dataBlocks, u64* redundancyBlocks) {
    return walkSizes(dataBlocks, redundancyBlocks);
}

int VdDataZed::getSpanList(ArrayList<Span*>** out) {
    return handOut(spans, out);
}

int VdDataZed::getStartBlock(u64* out) {
    if (spans == nullptr || spans->size() == 0 || spans->get(0) == nullptr) {
        return -1;
    }
    return spans->get(0)->getStartBlock(out);
}

int VdDataZed::getSpanNumBlocks(u64* out, u8 span) {
    if (spans == nullptr || span >= spans->size() || spans->get(span) == nullptr) {
        return -1;
    }
    return spans->get(span)->getNumBlocks(out);
}

int VdDataZed::addSpan(Span* span) {
    return appendCreating(&spans, span);
}

int VdDataZed::reserved58(u32) {
    return 0;
}

int VdDataZed::markNew() {
    newVd = 1;
    return 0;
}

int VdDataZed::isSnapshotFlag303() {
    LdInfoBlock* record = nullptr;
    int status = info(&record);
    return status != 0 ? status : (record->recoveryFlags & 1);
}

int VdDataZed::isRecoveryVd() {
    return isSnapshotFlag303();
}

int VdDataZed::isSnapshotEnabled() {
    LdInfoBlock* record = nullptr;
    int status = info(&record);
    return status != 0 ? status : (record->parameters.snapshotEnabled != 0 ? 1 : 0);
}

u8 VdDataZed::isSsdCacheVd() {
    LdParamsPart* p = nullptr;
    return params(&p) != 0 || p->isSsdCache == 1 ? 1 : 0;
}

int VdDataZed::getInfoValue256(u64* out) {
    LdInfoBlock* record = nullptr;
    int status = info(&record);
    if (status == 0) {
        *out = record->size;
    }
    return status;
}

int VdDataZed::driveSectorSize(bool emulated, u16* out) {
    RaidManager* manager = RaidManager::getInstance(controller);
    ArrayList<PhysicalDevice*> drives(32);
    u16 found = 0;
    if (manager != nullptr && manager->getVdPds(&drives, targetId()) == 0) {
        for (u32 i = 0; i < drives.size(); ++i) {
            PhysicalDevice* pd = drives.get(i);
            u8 unavailable = 1;
            if (pd == nullptr || pd->isInfoUnavailable(&unavailable) != 0 || unavailable) {
                continue;
            }
            u16 size = 0;
            if (emulated ? pd->getEmulatedSectorSize(&size) : pd->getSectorSize(&size)) {
                continue;
            }
            if (!emulated || size != 0) {
                found = size;
                break;
            }
        }
    }
    *out = found;
    return 0;
}

int VdDataZed::getSectorSize(u16* out) {
    return driveSectorSize(false, out);
}

int VdDataZed::getEmulatedSectorSize(u16* out) {
    return driveSectorSize(true, out);
}

int VdDataZed::formatDuration(u32 seconds, VdDateTime* fields) {
    u32 days = seconds / 86400;
    u32 rest = seconds % 86400;
    fields->hour = u8(rest / 3600);
    fields->minute = u8(rest % 3600 / 60);
    fields->second = u8(rest % 60);
    u32 year = 2000;
    while (days > 364) {
        if (days == 365 && isLeapYear(year)) {
            break;
        }
        days -= isLeapYear(year) ? 366 : 365;
        ++year;
    }
    static const u8 kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    u32 month = 0;
    while (month < 11) {
        u32 length = kMonthDays[month] + (month == 1 && isLeapYear(year) ? 1 : 0);
        if (days < length) {
            break;
        }
        days -= length;
        ++month;
    }
    fields->year = u16(year);
    fields->month = u8(month + 1);
    fields->day = u8(days + 1);
    return 0;
}

int VdDataZed::getCreationDateTime(char* date, char* time) {
    int status = readInfo();
    if (status != 0) {
        return status;
    }
    const u8* t = ldInfo->creationTime;
    u32 seconds = u32(t[0]) << 24 | u32(t[1]) << 16 | u32(t[2]) << 8 | u32(t[3]);
    if (seconds == 0 || date == nullptr || time == nullptr) {
        return -1;
    }
    VdDateTime f{};
    formatDuration(seconds, &f);
    u32 hour12 = f.hour % 12 == 0 ? 12 : f.hour % 12;
    std::sprintf(date, "%02d-%02d-%02d", f.day, f.month, f.year);
    std::sprintf(time, "%02d:%02d:%02d %2s", int(hour12), f.minute, f.second, f.hour >= 12 ? "PM" : "AM");
    return 0;
}

int VdDataZed::getDriveGroupIndex(u16 wanted, u8* out) {
    RaidManager* manager = RaidManager::getInstance(controller);
    return manager == nullptr ? -1 : manager->findVdGroup(wanted, out);
}
